/*
 * Lists the archive with 7zr into a scratch file and searches that text; when the listing cannot
 * be made, the answer is false.
 */
#include "EncryptedEntries.h"

#include "ScratchOutput.h"
#include "SevenZipCommand.h"

bool HasEncryptedEntries(const std::string& archivePath)
{
    const ScratchOutput listing("slt");
    if (listing.Path().empty())
        return false;
    SevenZipCommand list("l");
    list.AddArgument("-slt").AddPassword(nullptr).AddArgument("-y").AddQuoted(archivePath).WriteOutputTo(listing.Path());
    if (list.Run() != 0)
        return false;
    // One "Name = value" line per property of each entry.
    const std::string text = "\n" + listing.Text();
    // Matching the line end too accepts + alone as the value, after CRLF or LF.
    return text.find("\nEncrypted = +\r") != std::string::npos || text.find("\nEncrypted = +\n") != std::string::npos;
}
