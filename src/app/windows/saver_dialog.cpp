#include "app/windows/saver_dialog.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/saver_settings.h"
#include "app/windows/saver_dialog_ids.h"
#include "os/windows/wide_text.h"

namespace app::windows {

namespace {

struct DialogState {
    app::SaverSettings settings;
    std::filesystem::path file;
    std::string problem;  // a failed save, for the exit code
};

// The user's decimal separator ("," in German or French), which the dialog
// shows and takes; the settings file and the command line keep the point.
std::wstring decimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return L".";
    return separator;
}

std::wstring numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::wstring shown = os::wideText(text);
    const std::size_t point = shown.find(L'.');
    if (point != std::wstring::npos) shown.replace(point, 1, decimalSeparator());
    return shown;
}

// A number as typed, with the user's separator or the point, as the file writes it.
std::string controlNumber(HWND dialog, int control)
{
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, control, text, 64);
    std::wstring typed = text;
    const std::wstring separator = decimalSeparator();
    if (separator != L".") {
        for (std::size_t at = typed.find(separator); at != std::wstring::npos; at = typed.find(separator, at + 1))
            typed.replace(at, separator.size(), L".");
    }
    return os::narrowText(typed);
}

void showSettings(HWND dialog, const app::SaverSettings& settings)
{
    SetDlgItemTextW(dialog, VERLUHE_SAVER_PACE, numberText(settings.framesPerSecond).c_str());
    SetDlgItemTextW(dialog, VERLUHE_SAVER_FLICKER, numberText(settings.flickerSeconds).c_str());
    CheckDlgButton(dialog, VERLUHE_SAVER_WHOLE_MULTIPLES, settings.wholeMultiples ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, VERLUHE_SAVER_SQUARE_PIXELS, settings.squarePixels ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, VERLUHE_SAVER_CRT, settings.crt ? BST_CHECKED : BST_UNCHECKED);
}

// The dialog's settings, checked by the file's own rules; none (and the
// reason shown in the dialog) when a value is not one.
bool takeSettings(HWND dialog, app::SaverSettings& settings)
{
    const std::string text = "fps " + controlNumber(dialog, VERLUHE_SAVER_PACE) + "\nflicker " +
                             controlNumber(dialog, VERLUHE_SAVER_FLICKER) + "\nwhole-multiples " +
                             (IsDlgButtonChecked(dialog, VERLUHE_SAVER_WHOLE_MULTIPLES) ? "yes" : "no") + "\nsquare-pixels " +
                             (IsDlgButtonChecked(dialog, VERLUHE_SAVER_SQUARE_PIXELS) ? "yes" : "no") + "\ncrt " +
                             (IsDlgButtonChecked(dialog, VERLUHE_SAVER_CRT) ? "yes" : "no") + "\n";
    const app::ParsedSaverSettings parsed = app::parseSaverSettings(text);
    if (!parsed.settings) {
        const bool pace = parsed.problem.find("line 1 ") == 0;
        SetDlgItemTextW(dialog, VERLUHE_SAVER_PROBLEM,
                        pace ? L"The pace is 0 (unpaced) or a number of frames per second."
                             : L"The flicker is a number of seconds above 0, at most 3600.");
        return false;
    }
    settings = *parsed.settings;
    return true;
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        showSettings(dialog, reinterpret_cast<DialogState*>(lParam)->settings);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            app::SaverSettings chosen;
            if (!takeSettings(dialog, chosen)) return TRUE;
            state->settings = chosen;
            state->problem = app::writeSaverSettings(state->file, chosen);
            if (!state->problem.empty()) {
                MessageBoxW(dialog, os::wideText(state->problem).c_str(), L"Verluhe", MB_OK | MB_ICONERROR);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default: break;
    }
    return FALSE;
}

}  // namespace

int showSaverDialog(unsigned long long owner)
{
    DialogState state;
    state.file = app::saverSettingsFile();
    const app::ParsedSaverSettings kept = app::readSaverSettings(state.file);
    state.settings = *kept.settings;
    HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(owner));
    if (parent && !IsWindow(parent)) parent = nullptr;
    const INT_PTR chosen = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(VERLUHE_SAVER_DIALOG), parent, dialogProcedure,
                                           reinterpret_cast<LPARAM>(&state));
    if (chosen == -1) return 1;
    return state.problem.empty() ? 0 : 1;
}

}  // namespace app::windows
