#include "CorArchiveProperties.h"

#include "ArchiveAnalysis.h"
#include "Cor7zArchive.h"

// Works on the inline accessors alone, so that the analysis links without the
// archive's 7zr side.
CorArchiveProperties::CorArchiveProperties(const Cor7zArchive* archive)
{
    if (archive)
        *this = AnalyzeArchiveEntries(archive->GetAllEntries(), archive->GetFilePart());
}
