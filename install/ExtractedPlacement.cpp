#include "ExtractedPlacement.h"

#include <windows.h>

#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "ExtractedCopy.h"
#include "FolderTree.h"
#include "PathText.h"
#include "ProcessStart.h"

namespace {

PathKind ProbePath(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder : PathKind::kFile;
}

// One planned move as it runs: where its source was and would be after a
// rename, and how it ended.
struct MoveRun {
    const PlannedMove* move;
    std::string source;
    std::string renamed; // "" without a rename
    int result = e7Z_OK;

    // A folder goes into the folder that holds its destination (the
    // trailing backslash: into it, never as it), so that one made
    // meanwhile makes the move fail instead of taking the folder inside.
    std::vector<CommandLine> Commands() const
    {
        if (!move->isFolder)
            return {std::move(CommandLine("move /Y").AddQuoted(source).AddQuoted(move->destination))};
        std::vector<CommandLine> commands;
        if (!renamed.empty())
            commands.push_back(std::move(CommandLine("ren").AddQuoted(source).AddQuoted(move->renameTo)));
        commands.push_back(std::move(CommandLine("move")
                                         .AddQuoted(renamed.empty() ? source : renamed)
                                         .AddQuoted(FolderPartOf(move->destination.c_str()) + "\\")));
        return commands;
    }

    // A move is whole or nothing: the source is gone and the destination there.
    bool HasArrived() const
    {
        if (!HasLeft())
            return false;
        return move->isFolder ? IsExistingFolder(move->destination) : IsFileOfSize(move->destination, move->size);
    }

    // The copy of what is still in the extract folder, under whichever name.
    ExtractedCopy Copy() const
    {
        const std::string& from = !renamed.empty() && IsExistingPath(renamed) ? renamed : source;
        return {move->isFolder, from, move->isFolder ? move->destination : FolderPartOf(move->destination.c_str())};
    }

    // Gone from the extract folder, under either name: the move ran.
    bool HasLeft() const { return !IsExistingPath(source) && (renamed.empty() || !IsExistingPath(renamed)); }
};

// The placements whose moves have run, while the start runs them in order:
// the moves that have left the extract folder are the first ones, found by
// halving (a few probes however many moves there are).
size_t ArrivedSoFar(const std::vector<MoveRun>& runs)
{
    std::vector<const MoveRun*> started;
    for (const MoveRun& run : runs)
        if (run.result == e7Z_OK)
            started.push_back(&run);
    size_t low = 0;
    size_t high = started.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (started[middle]->HasLeft())
            low = middle + 1;
        else
            high = middle;
    }
    size_t arrived = 0;
    for (size_t i = 0; i < low; ++i)
        arrived += started[i]->move->placements.size();
    return arrived;
}

std::vector<MoveRun> PlannedRuns(const std::string& extractFolder, const MovePlan& plan)
{
    std::vector<MoveRun> runs;
    for (const PlannedMove& move : plan.moves) {
        MoveRun run{&move, JoinPath(extractFolder.c_str(), move.source.c_str()), ""};
        if (!move.renameTo.empty())
            run.renamed = JoinPath(FolderPartOf(run.source.c_str()).c_str(), move.renameTo.c_str());
        for (const CommandLine& command : run.Commands())
            if (command.IsRefused())
                run.result = e7Z_REFUSED;
        runs.push_back(std::move(run));
    }
    return runs;
}

void RunMoves(const std::vector<MoveRun>& runs, const MovePlan& plan, const std::vector<std::string>& madeAfter)
{
    CommandBatch batch;
    for (const std::string& folder : plan.foldersToMake)
        batch.Add(CommandLine("mkdir").AddQuoted(folder));
    for (const MoveRun& run : runs)
        if (run.result == e7Z_OK)
            for (const CommandLine& command : run.Commands())
                batch.Add(command);
    for (const std::string& folder : madeAfter)
        if (!IsExistingFolder(folder))
            batch.Add(CommandLine("mkdir").AddQuoted(folder));
    batch.Run([](size_t, size_t) {});
}

// What a move could not place is copied, in one more start; after a stop
// nothing more is started.
void CopyWhatDidNotMove(std::vector<MoveRun>& runs, bool stopped)
{
    CommandBatch copies;
    std::vector<MoveRun*> copied;
    for (MoveRun& run : runs) {
        if (run.result != e7Z_OK || run.HasArrived())
            continue;
        const ExtractedCopy copy = run.Copy();
        if (!stopped && copy.CanRun() && copies.Add(copy.Command()))
            copied.push_back(&run);
        else
            run.result = e7Z_COPY_FAILED;
    }
    if (copied.empty())
        return;
    copies.Run([](size_t, size_t) {});
    for (MoveRun* run : copied)
        if (!run->Copy().HasArrived())
            run->result = e7Z_COPY_FAILED;
}

} // namespace

ExtractedPlacement::ExtractedPlacement(const std::string& extractFolder, const std::vector<FilePlacement>& placements,
                                       const std::vector<std::string>& mustExist)
    : mExtractFolder(extractFolder), mPlacements(placements),
      mPlan(PlanMoves(ListTree(extractFolder), placements, mustExist, ProbePath))
{
}

std::vector<FilePlacement> ExtractedPlacement::Placed() const
{
    std::vector<FilePlacement> placed = mPlacements;
    for (size_t i = 0; i < placed.size(); ++i)
        placed[i].destination = mPlan.destinations[i];
    return placed;
}

std::vector<int> ExtractedPlacement::Run(const std::vector<std::string>& madeAfter,
                                         const std::function<bool(size_t arrived)>& keepPlacing) const
{
    std::vector<MoveRun> runs = PlannedRuns(mExtractFolder, mPlan);
    const WatchedWaits watch([&] { return keepPlacing(ArrivedSoFar(runs)); });
    RunMoves(runs, mPlan, madeAfter);
    CopyWhatDidNotMove(runs, watch.Stopped());
    std::vector<int> results;
    for (const FilePlacement& placement : mPlacements)
        results.push_back(placement.onlyInsideAFolder ? e7Z_REFUSED : e7Z_COPY_FAILED);
    for (const MoveRun& run : runs)
        for (const size_t placement : run.move->placements)
            results[placement] = run.result;
    return results;
}
