#pragma once

// True when name can stand as one folder below another: not empty, no
// separator or drive colon, and neither "." nor "..". Names that come from
// outside (user names, installed names) must pass it before they become paths.
bool IsPlainFolderName(const char* name);
