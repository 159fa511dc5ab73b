#include "app/windows/saver_dialog.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/saver_settings.h"
#include "app/settings_file.h"
#include "app/windows/saver_dialog_ids.h"
#include "os/special_folders.h"
#include "os/windows/wide_text.h"

namespace app::windows {

namespace {

struct DialogState {
    app::SaverSettings settings;
    std::filesystem::path file;
    std::string shownProblem;  // shown when the dialog opens
    std::string problem;       // a failed save, for the exit code
};

// The user's decimal separator ("," in German or French), which the dialog
// shows and takes; the settings file and the command line keep the point.
std::wstring decimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return L".";
    return separator;
}

// A number as the settings file writes it, shown with the user's separator.
std::wstring shownNumber(const std::string& value)
{
    std::wstring shown = os::wideText(value);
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
    SetDlgItemTextW(dialog, VERLUHE_SAVER_PACE, shownNumber(settings.framesPerSecond).c_str());
    SetDlgItemTextW(dialog, VERLUHE_SAVER_FLICKER, shownNumber(settings.flickerSeconds).c_str());
    CheckDlgButton(dialog, VERLUHE_SAVER_WHOLE_MULTIPLES, settings.integerScale ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, VERLUHE_SAVER_SQUARE_PIXELS, settings.noAspect ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, VERLUHE_SAVER_CRT, settings.crt ? BST_CHECKED : BST_UNCHECKED);
}

// The dialog's settings, each field read by its option's parser; false (the
// reason shown in the dialog, the field that is wrong focused) when a value
// is not one.
bool takeSettings(HWND dialog, app::SaverSettings& settings)
{
    const app::SaverSettings chosen{controlNumber(dialog, VERLUHE_SAVER_PACE), controlNumber(dialog, VERLUHE_SAVER_FLICKER),
                                    IsDlgButtonChecked(dialog, VERLUHE_SAVER_WHOLE_MULTIPLES) == BST_CHECKED,
                                    IsDlgButtonChecked(dialog, VERLUHE_SAVER_SQUARE_PIXELS) == BST_CHECKED,
                                    IsDlgButtonChecked(dialog, VERLUHE_SAVER_CRT) == BST_CHECKED};
    if (const auto fault = app::saverFault(chosen)) {
        SetDlgItemTextW(dialog, VERLUHE_SAVER_PROBLEM, os::wideText(fault->message).c_str());
        const int field = fault->field == options::OptionId::Fps ? VERLUHE_SAVER_PACE : VERLUHE_SAVER_FLICKER;
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, field)), TRUE);
        return false;
    }
    settings = chosen;
    return true;
}

// Writes the settings into the settings file, keeping its other lines.
std::string saveSettings(const std::filesystem::path& file, const app::SaverSettings& settings)
{
    const app::SettingsFileText current = app::settingsFileText(file);
    if (!current.fault.empty()) return current.fault;
    return app::writeSettingsFile(file, app::withSaverSettings(current.text, settings));
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        showSettings(dialog, reinterpret_cast<DialogState*>(lParam)->settings);
        SetDlgItemTextW(dialog, VERLUHE_SAVER_PROBLEM, os::wideText(reinterpret_cast<DialogState*>(lParam)->shownProblem).c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            app::SaverSettings chosen;
            if (!takeSettings(dialog, chosen)) return TRUE;
            state->settings = chosen;
            state->problem = saveSettings(state->file, chosen);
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

int showSaverDialog(unsigned long long owner, const std::string& problem)
{
    DialogState state;
    state.file = app::settingsFile(os::userFolders());
    const options::SettingsText kept = app::readSettingsFile(state.file);
    state.settings = app::saverSettings(kept);
    state.shownProblem = kept.fault ? *kept.fault : problem;
    HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(owner));
    if (parent && !IsWindow(parent)) parent = nullptr;
    const INT_PTR chosen = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(VERLUHE_SAVER_DIALOG), parent, dialogProcedure,
                                           reinterpret_cast<LPARAM>(&state));
    if (chosen == -1) return 1;
    return state.problem.empty() ? 0 : 1;
}

}  // namespace app::windows
