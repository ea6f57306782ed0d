#include "ExtractedPlacement.h"

#include <windows.h>

#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "ExtractedCopy.h"
#include "FolderTree.h"
#include "PathText.h"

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
        if (IsExistingPath(source) || (!renamed.empty() && IsExistingPath(renamed)))
            return false;
        return move->isFolder ? IsExistingFolder(move->destination) : IsFileOfSize(move->destination, move->size);
    }

    // The copy of what is still in the extract folder, under whichever name.
    ExtractedCopy Copy() const
    {
        const std::string& from = !renamed.empty() && IsExistingPath(renamed) ? renamed : source;
        return {move->isFolder, from, move->isFolder ? move->destination : FolderPartOf(move->destination.c_str())};
    }
};

std::vector<MoveRun> RunMoves(const std::string& extractFolder, const MovePlan& plan,
                             const std::vector<std::string>& madeAfter)
{
    CommandBatch batch;
    for (const std::string& folder : plan.foldersToMake)
        batch.Add(CommandLine("mkdir").AddQuoted(folder));
    std::vector<MoveRun> runs;
    for (const PlannedMove& move : plan.moves) {
        MoveRun run{&move, JoinPath(extractFolder.c_str(), move.source.c_str()), ""};
        if (!move.renameTo.empty())
            run.renamed = JoinPath(FolderPartOf(run.source.c_str()).c_str(), move.renameTo.c_str());
        const std::vector<CommandLine> commands = run.Commands();
        bool refused = false;
        for (const CommandLine& command : commands)
            refused = refused || command.IsRefused();
        if (refused)
            run.result = e7Z_REFUSED;
        else
            for (const CommandLine& command : commands)
                batch.Add(command);
        runs.push_back(std::move(run));
    }
    for (const std::string& folder : madeAfter)
        if (!IsExistingFolder(folder))
            batch.Add(CommandLine("mkdir").AddQuoted(folder));
    batch.Run([](size_t, size_t) {});
    return runs;
}

// What a move could not place is copied, in one more start.
void CopyWhatDidNotMove(std::vector<MoveRun>& runs)
{
    CommandBatch copies;
    std::vector<MoveRun*> copied;
    for (MoveRun& run : runs) {
        if (run.result != e7Z_OK || run.HasArrived())
            continue;
        const ExtractedCopy copy = run.Copy();
        if (copy.CanRun() && copies.Add(copy.Command()))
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

std::vector<int> ExtractedPlacement::Run(const std::vector<std::string>& madeAfter) const
{
    std::vector<MoveRun> runs = RunMoves(mExtractFolder, mPlan, madeAfter);
    CopyWhatDidNotMove(runs);
    std::vector<int> results;
    for (const FilePlacement& placement : mPlacements)
        results.push_back(placement.onlyInsideAFolder ? e7Z_REFUSED : e7Z_COPY_FAILED);
    for (const MoveRun& run : runs)
        for (const size_t placement : run.move->placements)
            results[placement] = run.result;
    return results;
}
