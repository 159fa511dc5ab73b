# bash completion for verluhe(6)

_verluhe()
{
    local cur prev words cword
    # N:KEY and N:FILE are one word, whatever COMP_WORDBREAKS says of the colon.
    _init_completion -n : || return
    # Every option that verluhe --help lists.
    local options="-h --help --version --window --terminal --headless --root --window-id --fps --pretype --press --break
        --frame-log --max-frames --loop --flicker --record --screenshot --scale-png --scale --fullscreen --integer-scale --no-aspect --crt"
    local keys="space enter esc up down left right ext:"

    case $prev in
        --fps | --break | --max-frames | --scale | --scale-png | --window-id | --flicker)
            return ;;
        --pretype)
            # A comma-separated list: complete the key after the last comma.
            local done=${cur%"${cur##*,}"}
            COMPREPLY=($(compgen -P "$done" -W "$keys" -- "${cur##*,}"))
            [[ ${COMPREPLY[0]} == *ext: ]] && compopt -o nospace
            return ;;
        --press)
            if [[ $cur == *:* ]]; then
                COMPREPLY=($(compgen -P "${cur%%:*}:" -W "$keys" -- "${cur#*:}"))
                [[ ${COMPREPLY[0]} == *ext: ]] && compopt -o nospace
                __ltrim_colon_completions "$cur"
            fi
            return ;;
        --record)
            # A GIF, a video, or a numbered PNG pattern in a folder.
            COMPREPLY=($(compgen -f -X '!*.@(gif|mp4|webm|mkv|png)' -- "$cur") $(compgen -d -S / -- "$cur"))
            compopt -o nospace -o filenames
            return ;;
        --frame-log)
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames
            return ;;
        --screenshot)
            if [[ $cur == *:* ]]; then
                COMPREPLY=($(compgen -P "${cur%%:*}:" -f -X '!*.png' -- "${cur#*:}") $(compgen -P "${cur%%:*}:" -d -S / -- "${cur#*:}"))
                compopt -o nospace
                __ltrim_colon_completions "$cur"
            fi
            return ;;
    esac
    if [[ $cur == -* || -z $cur ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
}
complete -F _verluhe verluhe
