// The settings dialog's resource and its controls, shared by the resource
// script (packaging/windows/verluhe-scr.rc.in) and the dialog's code.
#pragma once

#define VERLUHE_SAVER_DIALOG 100
#define VERLUHE_SAVER_PACE 101
#define VERLUHE_SAVER_FLICKER 102
#define VERLUHE_SAVER_WHOLE_MULTIPLES 103
#define VERLUHE_SAVER_SQUARE_PIXELS 104
#define VERLUHE_SAVER_CRT 105
#define VERLUHE_SAVER_PROBLEM 106
