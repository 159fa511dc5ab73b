# fish completion for verluhe(6)

complete -c verluhe -f
complete -c verluhe -s h -l help -d 'Print the options and exit'
complete -c verluhe -l version -d 'Print the version and exit'
complete -c verluhe -l window -d 'Play in a window'
complete -c verluhe -l terminal -d 'Play in this terminal'
complete -c verluhe -l headless -d 'Play without showing anything'
complete -c verluhe -l root -d 'Be a screensaver: $XSCREENSAVER_WINDOW, else the root window'
complete -c verluhe -l window-id -x -d 'Be a screensaver in the X window ID (decimal or 0x...)'
complete -c verluhe -l fps -x -d 'Frames per second, 0 = unpaced'
complete -c verluhe -l pretype -x -d 'Comma-separated keys already waiting at the start' \
    -a "(string replace -r '[^,]*\$' '' -- (commandline -ct)){space,enter,esc,up,down,left,right,ext:}"
complete -c verluhe -l press -x -d 'Press KEY right after frame N: N[:KEY]' \
    -a "(string match -qr ':' -- (commandline -ct); and string replace -r ':.*' ':' -- (commandline -ct)){space,enter,esc,up,down,left,right,ext:}"
complete -c verluhe -l break -x -d 'A Ctrl-Break right after frame N'
complete -c verluhe -l frame-log -r -F -d 'Write one line per frame (- = stdout)'
complete -c verluhe -l max-frames -x -d 'Stop after frame N (exit code 3)'
complete -c verluhe -l loop -d 'Play the show again and again, each time on a fresh PC'
complete -c verluhe -l flicker -x -d 'Press space once the flicker has run SECONDS'
complete -c verluhe -l record -r -F -d 'Record every frame: .gif, %d.png, .mp4, .webm, .mkv'
complete -c verluhe -l screenshot -x -d 'Save frame N as a PNG: N:FILE'
complete -c verluhe -l scale-png -x -a '(seq 1 16)' -d 'Write PNGs K times larger, 4:3 corrected'
complete -c verluhe -l scale -x -a '(seq 1 16)' -d 'Window size N x 320 x 240'
complete -c verluhe -l fullscreen -d 'Start in fullscreen'
complete -c verluhe -l integer-scale -d 'Scale by whole multiples only'
complete -c verluhe -l no-aspect -d 'Show square pixels instead of 4:3'
complete -c verluhe -l crt -d 'Show the window as a VGA monitor did: scanlines and a slight glow'
