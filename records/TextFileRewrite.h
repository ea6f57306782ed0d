#pragma once

#include <stddef.h>

// Replaces the content of a text file so that it is never left half-written:
// the new text is written in text mode (each line feed stored as CR LF) to a
// file beside it, forced to disk, and then put in the file's place in one
// step. Returns 0 when done; -1 for a null argument; -2 when the new content
// could not be written or put in place (also when the file is read-only), in
// which case the file is unchanged and the file beside it is removed.
int RewriteTextFile(const char* path, const char* text, size_t length);
// The same with the bytes written exactly as given (raw mode).
int RewriteFileBytes(const char* path, const char* bytes, size_t length);
// The same through a file beside it of a name of this process's own, for a
// file that other processes may rewrite at the same time.
int RewriteTextFileOwnBeside(const char* path, const char* text, size_t length);
int RewriteFileBytesOwnBeside(const char* path, const char* bytes, size_t length);

// Puts the file source in target's place in one step, replacing a target
// that exists; a target another process holds open is waited for briefly.
// False when that failed; both are then as they were.
bool MoveFileOver(const char* source, const char* target);
