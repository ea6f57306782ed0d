#include "StatusDetail.h"

namespace {

struct Detail {
    int status = 0;
    std::string subject;
};

thread_local Detail sDetail;

} // namespace

void ClearStatusDetail()
{
    sDetail = Detail();
}

void SetStatusDetail(int status, const std::string& subject)
{
    if (sDetail.status != 0)
        return;
    sDetail.status = status;
    sDetail.subject = subject;
}

int StatusDetail()
{
    return sDetail.status;
}

const std::string& StatusDetailSubject()
{
    return sDetail.subject;
}
