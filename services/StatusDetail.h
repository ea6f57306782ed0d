#pragma once

#include <string>

// The cause behind the status of a call, for callers that explain a failure
// (CorLastStatus): one of the COR_ cause values of corworks.h, with the path,
// game or name it concerns. Kept per thread, so that calls on two threads
// never see each other's causes.

// Forgets the cause of an earlier call: a call that tells causes starts here.
void ClearStatusDetail();
// Records the cause of the call that runs now; the first one set stays, so
// that a step that fails because of an earlier one does not hide it.
void SetStatusDetail(int status, const std::string& subject = "");
// The cause recorded since the last ClearStatusDetail; 0 when none.
int StatusDetail();
const std::string& StatusDetailSubject();
