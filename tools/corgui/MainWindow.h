#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "PlayerModel.h"
#include "Worker.h"

// The player's window: the Steam user, the user's installations, the maps
// of the chosen one, the actions, and the progress of a long task with its
// Cancel button. What is listed and what each action calls is the model's
// and the tasks'; this class lays out controls, runs the long tasks on its
// worker and shows their results. Handles are void* here so that the header
// stays free of the OS.
class MainWindow {
public:
    struct Startup {
        std::deque<std::string> installs; // archives or addresses of the command line, in order
        std::wstring reportFile;          // where the window's state goes once idle ("" for nowhere)
    };

    // The window class; once, before Create.
    static bool Register(void* instance);
    // Creates and shows the window; false when Windows refused.
    bool Create(void* instance, int show, Startup startup);
    void* Handle() const { return mWindow; }
    void Attach(void* window) { mWindow = window; }
    // Processes a message of the window; true when it was handled here.
    bool Handle(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result);

private:
    void CreateControls();
    void LayOut();
    void UpdateFont();
    void FillUsers();
    void FillInstallations();
    void FillMaps();
    void EnableActions();
    void ShowIdle(const std::string& status, const std::string& error);

    void Command(int id, int notification);
    void Notified(void* header);
    void Install();
    void InstallFromField();
    void Enqueue(const std::string& archiveOrAddress);
    void StartNextInstall();
    void Play();
    void Verify();
    void Uninstall();
    void Rate();
    void Backup();
    void Restore();
    void ShowProgress();
    void TaskEnded();
    // Reads the lists again, chooses the installation named (if any) and
    // shows how the task went.
    void Reloaded(const TaskResult& result, const std::string& choose = "");
    void Closing();

    int Scaled(int pixels) const;
    std::string ChosenMap() const;
    void ChooseMapNamed(const std::string& name);
    void Tell(const std::string& text, bool failure);
    void WriteReport() const;

    void* mWindow = nullptr;
    void* mFont = nullptr;
    int mDpi = 96;
    PlayerModel mModel;
    std::unique_ptr<Worker> mWorker;
    std::deque<std::string> mPendingInstalls;
    // The address of the install that runs: given back to the empty field
    // when it did not end installed, so that one click resumes the download.
    std::string mRunningAddress;
    std::wstring mReportFile;
    std::string mStatus;
    std::string mError;
    bool mCloseWhenDone = false;
};
