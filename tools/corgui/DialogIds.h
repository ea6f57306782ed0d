#pragma once

// The numbers of the dialogs in corgui.rc and of their controls: the
// resource compiler reads this file too, so it holds #defines alone.
#define IDD_PASSWORD 200
#define IDC_PASSWORD_QUESTION 201
#define IDC_PASSWORD 202
#define IDD_CHOICE 210
#define IDC_CHOICE_QUESTION 211
#define IDC_CHOICES 212
