/*
 * Passes a library call's progress to its TaskWatch and answers 1 once it is cancelled, which
 * stops the call.
 */
#include "TaskWatch.h"

int TaskWatch::Callback(const CorProgress* progress, void* context)
{
    auto* watch = static_cast<TaskWatch*>(context);
    watch->Progressed(*progress);
    return watch->Cancelled() ? 1 : 0;
}
