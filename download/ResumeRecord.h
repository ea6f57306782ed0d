#pragma once

#include <string>

// What a download keeps beside its part file so that a later download can
// continue it: the URL and the validator of the answer that the part came
// from. A server continues a part only while the validator still names the
// same file (If-Range); otherwise it sends the whole file again.
struct ResumeRecord {
    std::string url;
    std::string validator; // a strong ETag or a Last-Modified date; "" for none
};

// The record as the text of its file, and back; a text that is no record
// gives an empty one, which resumes nothing.
std::string ResumeRecordText(const ResumeRecord& record);
ResumeRecord ParseResumeRecord(const std::string& text);

// The validator an answer offers for If-Range: its ETag when that is strong
// (a weak one may not stand there), else its Last-Modified date; "" when it
// has neither. Null stands for an absent header.
std::string ValidatorOf(const char* etag, const char* lastModified);

// A Content-Range header "bytes first-last/complete"; complete is -1 for "*".
struct ContentRange {
    long long first = -1;
    long long last = -1;
    long long complete = -1;
};

// The range of a Content-Range header; first is -1 when the text is none.
ContentRange ParseContentRange(const char* text);

// True when range carries the file from start to its end: only then can
// the part that ends at start be completed with it.
bool CompletesFrom(const ContentRange& range, long long start);
