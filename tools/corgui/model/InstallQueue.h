#pragma once

#include <string>
#include <vector>

#include "Tasks.h"

// The installs the player asked for, in order: the one that runs, those
// that wait, and those that ended with their result, which stays readable
// until the player clears it. A source is an archive's path or an address.
struct QueueItem {
    enum State { kWaiting, kRunning, kEnded };
    std::string source;
    std::string password; // "" for none
    std::string game;     // the game the player chose for it; "" for the one it tells
    State state = kWaiting;
    std::string asking;   // while it runs: what it waits for from the player ("" for nothing)
    TaskResult result;    // once ended
};

class InstallQueue {
public:
    void Add(const std::string& source, const std::string& password = "");
    // The first waiting item, now running; nullptr while one runs or none waits.
    const QueueItem* StartNext();
    // The running item ends with result.
    void Finish(const TaskResult& result);
    // The running item waits again, first in line, to run with the password.
    void RunAgain(const std::string& password);
    // The running item waits again, first in line, to run for the game.
    void RunAgainForGame(const std::string& game);
    // The running item waits for the player's answer, which its state says
    // ("Waits for its password") until it runs again or ends.
    void Asking(const std::string& what);
    // Drops a waiting or ended item; false for the running one or a row out of range.
    bool Drop(int row);
    void DropEnded();

    const std::vector<QueueItem>& Items() const { return mItems; }
    const QueueItem* Running() const;
    int WaitingCount() const;
    // The file name of the item's source, as the queue shows it.
    static std::string NameOf(const QueueItem& item);
    // "Installing", "Waiting (next)", "Waiting (2 before it)", then its result: the item's state in words.
    std::string StateWords(int row) const;

private:
    std::vector<QueueItem> mItems;
};
