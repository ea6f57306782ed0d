#pragma once

#include <string>
#include <vector>

// What the parts of the main window share: the numbers of its controls, its
// title, and the dialogs it opens. window is the main window's handle.

enum ControlId {
    kUserLabel = 100,
    kUsers,
    kInstallationsLabel,
    kInstallations,
    kInstall,
    kPlay,
    kVerify,
    kUninstall,
    kBackup,
    kRestore,
    kMapsLabel,
    kMaps,
    kRatingLabel,
    kRating,
    kRate,
    kAddressLabel,
    kAddress,
    kInstallAddress,
    kPhase,
    kProgress,
    kCancel,
    kStatus,
    kSearchLabel,
    kSearch,
    kOpenFolder,
    kInstallationsNote,
    kMapsNote,
    kQueueLabel,
    kQueue,
    kDropQueued,
    kReload,   // F5, no control
    kFindField, // Ctrl+F, no control
    kClose      // the menu's Close
};

extern const wchar_t kTitle[];

// The text up to its first line break, for the one-line status.
std::string FirstLine(const std::string& text);

void SetText(void* window, int id, const std::string& utf8);
std::string TextOf(void* window, int id);

// The file or folder the player picks in the system's dialog; "" when the
// dialog was left without one.
std::string PickFile(void* window, const wchar_t* title, const wchar_t* filter);
std::string PickFolder(void* window, const wchar_t* title);
// Yes or No to a question; No is the default answer. The focus is where
// it was before the box, as after each of these dialogs.
bool Confirmed(void* window, const std::string& question);
void Tell(void* window, const std::string& text, bool failure);
// The masked password question; false when the player cancelled it.
bool AskPassword(void* window, const std::string& question, std::string& password);
// A question answered by choosing one of choices (the first chosen at
// first); the row chosen, or -1 when the player cancelled it.
int AskChoice(void* window, const wchar_t* title, const std::string& question,
              const std::vector<std::string>& choices);

// The window's settings file of the Windows user,
// %APPDATA%\corworks\corgui.ini; "" when it cannot be read.
std::string ReadSettingsFile();
void WriteSettingsFile(const std::string& text);
// Replaces the file with text in one step; a failed write leaves the old file.
void WriteFileWhole(const std::wstring& path, const std::string& text);

// %LOCALAPPDATA%\corworks\downloads, where cor.exe downloads too; "" without LOCALAPPDATA.
std::string DownloadFolder();
