#include "InstallQueue.h"

#include "UrlName.h"

void InstallQueue::Add(const std::string& source, const std::string& password)
{
    QueueItem item;
    item.source = source;
    item.password = password;
    mItems.push_back(std::move(item));
}

const QueueItem* InstallQueue::StartNext()
{
    if (Running())
        return nullptr;
    for (QueueItem& item : mItems)
        if (item.state == QueueItem::kWaiting) {
            item.state = QueueItem::kRunning;
            item.asking.clear();
            return &item;
        }
    return nullptr;
}

void InstallQueue::Finish(const TaskResult& result)
{
    for (QueueItem& item : mItems)
        if (item.state == QueueItem::kRunning) {
            item.state = QueueItem::kEnded;
            item.asking.clear();
            item.result = result;
            // The password served its install: it is not kept for longer than that.
            item.password.clear();
        }
}

void InstallQueue::RunAgain(const std::string& password)
{
    // The running item started before every waiting one, so it is still first in line.
    for (QueueItem& item : mItems)
        if (item.state == QueueItem::kRunning) {
            item.state = QueueItem::kWaiting;
            item.password = password;
        }
}

void InstallQueue::RunAgainForGame(const std::string& game)
{
    for (QueueItem& item : mItems)
        if (item.state == QueueItem::kRunning) {
            item.state = QueueItem::kWaiting;
            item.game = game;
        }
}

void InstallQueue::Asking(const std::string& what)
{
    for (QueueItem& item : mItems)
        if (item.state == QueueItem::kRunning)
            item.asking = what;
}

bool InstallQueue::Drop(int row)
{
    if (row < 0 || row >= static_cast<int>(mItems.size()) || mItems[row].state == QueueItem::kRunning)
        return false;
    mItems.erase(mItems.begin() + row);
    return true;
}

void InstallQueue::DropEnded()
{
    std::vector<QueueItem> kept;
    for (QueueItem& item : mItems)
        if (item.state != QueueItem::kEnded)
            kept.push_back(std::move(item));
    mItems = std::move(kept);
}

const QueueItem* InstallQueue::Running() const
{
    for (const QueueItem& item : mItems)
        if (item.state == QueueItem::kRunning)
            return &item;
    return nullptr;
}

int InstallQueue::WaitingCount() const
{
    int count = 0;
    for (const QueueItem& item : mItems)
        count += item.state == QueueItem::kWaiting ? 1 : 0;
    return count;
}

std::string InstallQueue::NameOf(const QueueItem& item)
{
    if (IsWebAddress(item.source)) {
        const std::string name = FileNameFromWebAddress(item.source);
        return name.empty() ? item.source : name;
    }
    return item.source.substr(item.source.find_last_of("\\/") + 1);
}

std::string InstallQueue::StateWords(int row) const
{
    if (row < 0 || row >= static_cast<int>(mItems.size()))
        return "";
    const QueueItem& item = mItems[row];
    if (item.state == QueueItem::kRunning && !item.asking.empty())
        return item.asking;
    if (item.state == QueueItem::kRunning)
        return IsWebAddress(item.source) ? "Downloading and installing" : "Installing";
    if (item.state == QueueItem::kWaiting) {
        int place = 1;
        for (int before = 0; before < row; ++before)
            place += mItems[before].state == QueueItem::kWaiting ? 1 : 0;
        return place == 1 ? "Waiting (next)" : "Waiting (" + std::to_string(place - 1) + " before it)";
    }
    return item.result.text;
}
