/*
 * Answers HTTP requests on the loopback address from a table of resources, with delays, cuts,
 * ranges and headers a test can choose. One thread takes a connection, records its request and
 * copies the resource out under mMutex; it then works on that copy without the lock. AnswerHead
 * turns the copy into the part to send, SendBody sends it, and CloseGracefully ends the connection
 * before the next is accepted. The mutex also guards the request records, the piece count and the
 * stop flag, which calls from other threads touch. Waits for the client run in steps of 100 ms, so
 * that they notice a stop.
 */
#include "LoopbackHttpServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Winsock stays started until the program ends.
void StartWinsock()
{
    // A static local is initialised once, even with several threads, so all servers and
    // UnusedLoopbackPort share one WSAStartup.
    static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    (void)started;
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    return address;
}

int PortOf(SOCKET socket)
{
    sockaddr_in address = {};
    int length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Port 0 lets the system pick a free port, which PortOf reads back. The socket does not listen
// yet: the constructor sees to that, and UnusedLoopbackPort leaves it out.
SOCKET BoundLoopbackSocket()
{
    SOCKET bound = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in address = Loopback(0);
    bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return bound;
}

bool SendAll(SOCKET client, const char* data, size_t length)
{
    while (length > 0) {
        // send may take less than it is offered, hence the loop. The cap of 1 MiB keeps the length
        // within an int: 3,000,000 bytes are offered as 1,048,576 twice and then 902,848 when each
        // send takes all.
        const int sent = send(client, data, static_cast<int>(std::min<size_t>(length, 1 << 20)), 0);
        if (sent <= 0)
            return false;
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

// The request head, up to its empty line; "" when the client left first.
// canRead waits for the client's next bytes.
std::string ReadRequestHead(SOCKET client, const std::function<bool()>& canRead)
{
    std::string head;
    char buffer[4096];
    // The limit is tested before each read, so a head can grow to 65,535 + 4,096 bytes; past the
    // limit it is returned even without its empty line.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        if (!canRead())
            return std::string();
        const int received = recv(client, buffer, sizeof buffer, 0);
        if (received <= 0)
            return std::string();
        head.append(buffer, static_cast<size_t>(received));
    }
    return head;
}

// True when the client closed its end: a read would give nothing more.
bool ClientLeft(SOCKET client)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(client, &readable);
    timeval now = {0, 0};
    // A zero timeout makes this a poll. A closed connection counts as readable too, so the peek
    // tells it from waiting data, and leaves that data in place.
    const int ready = select(0, &readable, nullptr, nullptr, &now);
    char byte;
    return ready < 0 || (ready > 0 && recv(client, &byte, 1, MSG_PEEK) <= 0);
}

// Closes after the client has read everything: a close with unread data
// would reset the connection and lose the end of the body.
void CloseGracefully(SOCKET client)
{
    // Ending our side first lets a client that reads up to the close finish; otherwise both sides
    // would wait for each other. The 5 seconds apply to each read, not to the whole loop.
    shutdown(client, SD_SEND);
    const DWORD timeoutMs = 5000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    char buffer[4096];
    while (recv(client, buffer, sizeof buffer, 0) > 0) {
    }
    closesocket(client);
}

const char* ReasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 302: return "Found";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 501: return "Not Implemented";
    default: return "Status";
    }
}

// The value of the header name (in any letter case) in a request head; ""
// when absent.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    // Starting at the first line end skips the request line. Each turn moves to the next line end,
    // and the empty line stops the search.
    for (size_t start = head.find("\r\n"); start != std::string::npos;) {
        start += 2;
        const size_t end = head.find("\r\n", start);
        if (end == std::string::npos || end == start)
            break;
        const size_t colon = head.find(':', start);
        // A missing colon is npos, which is never below end. Comparing the lengths first keeps
        // std::equal inside the line.
        if (colon < end && colon - start == name.size() &&
            std::equal(name.begin(), name.end(), head.begin() + static_cast<std::ptrdiff_t>(start),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); })) {
            const size_t value = head.find_first_not_of(' ', colon + 1);
            // For a value of blanks only, the search stops at the CR, which is end, and the result
            // is empty.
            return value < end ? head.substr(value, end - value) : std::string();
        }
        start = end;
    }
    return std::string();
}

// Where the body asked for by a GET starts: N of "Range: bytes=N-" when the
// resource serves ranges and an If-Range names its validator; -1 for the
// whole body.
long long RangeStart(const std::string& head, const HttpResource& resource)
{
    const std::string range = HeaderValue(head, "Range");
    const std::string ifRange = HeaderValue(head, "If-Range");
    const bool sameFile = resource.ignoresIfRange || ifRange.empty() ||
                          (!resource.etag.empty() && ifRange == resource.etag) ||
                          (!resource.lastModified.empty() && ifRange == resource.lastModified);
    long long start = -1;
    char end = 0;
    // One converted item means that nothing follows the dash: "bytes=100-" gives 100, while
    // "bytes=100-199" converts two and gets the whole body. "bytes=-5" reads as -5, which
    // AnswerHead treats like -1.
    if (!resource.servesRanges || !sameFile || std::sscanf(range.c_str(), "bytes=%lld-%c", &start, &end) != 1)
        return -1;
    return start;
}

// The status line and headers of the answer to method on resource, which
// becomes the resource whose body goes out.
std::string AnswerHead(const std::string& method, const std::string& head, HttpResource& resource)
{
    int status = method == "HEAD" && resource.headStatus != 0 ? resource.headStatus : resource.status;
    std::string headers;
    const long long start = method == "GET" && status == 200 ? RangeStart(head, resource) : -1;
    // With a size of 1000, a start of 1000 is refused and 999 still gets one byte. The header is
    // written before size becomes 0, since it names the full size.
    if (start >= resource.size) {
        status = 416;
        headers += "Content-Range: bytes */" + std::to_string(resource.size) + "\r\n";
        resource.size = 0;
    } else if (start >= 0) {
        status = 206;
        headers += "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(resource.size - 1) + "/" +
                   std::to_string(resource.size) + "\r\n";
        // From shrinks size, so Content-Range has to be built first. For size 1000 and start 400
        // it says 400-999/1000, and the Content-Length below becomes 600.
        resource = resource.From(start);
    }
    const bool validators = status != 206 || !resource.rangesWithoutValidators;
    if (validators && !resource.etag.empty())
        headers += "ETag: " + resource.etag + "\r\n";
    if (validators && !resource.lastModified.empty())
        headers += "Last-Modified: " + resource.lastModified + "\r\n";
    // The first case that fits decides the length. When none does, no length is sent and only the
    // close marks the end of the body.
    if (!resource.redirectTo.empty())
        headers += "Location: " + resource.redirectTo + "\r\nContent-Length: 0\r\n";
    else if (method == "HEAD" && resource.headSize != -1)
        headers += "Content-Length: " + std::to_string(resource.headSize) + "\r\n";
    else if (resource.announceSize || status == 416)
        headers += "Content-Length: " + std::to_string(resource.size) + "\r\n";
    // The empty line that ends the head is left to Answer, which adds one more header.
    return "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) + "\r\n" + headers;
}

} // namespace

// Byte n of a body made of this is n % 251, so byte 1000 is 247 and a wrongly joined download
// shows.
std::string PatternBytes()
{
    std::string bytes(251, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

// A negative length means the whole body, and a longer one is cut to size. Content "abc" with size
// 8 gives "abcabcab". Content must not be empty when bytes are wanted, or the loop would never
// end.
std::string HttpResource::Body(long long length) const
{
    const long long wanted = length < 0 ? size : std::min(length, size);
    std::string body;
    body.reserve(static_cast<size_t>(wanted));
    while (static_cast<long long>(body.size()) < wanted)
        body.append(content, 0, static_cast<size_t>(std::min<long long>(content.size(), wanted - body.size())));
    return body;
}

HttpResource HttpResource::From(long long offset) const
{
    // Turning the content round by offset makes byte i of the new body byte
    // offset + i of this one.
    HttpResource rest = *this;
    // With content "abcde", size 12 and offset 7, turn is 2: the new content is "cdeab" and the
    // new size 5. Content must not be empty, as its size is the divisor.
    const size_t turn = static_cast<size_t>(offset % static_cast<long long>(content.size()));
    rest.content = content.substr(turn) + content.substr(0, turn);
    rest.size = size - offset;
    return rest;
}

LoopbackHttpServer::LoopbackHttpServer()
{
    StartWinsock();
    SOCKET listener = BoundLoopbackSocket();
    listen(listener, SOMAXCONN);
    mListener = listener;
    mPort = PortOf(listener);
    // The thread starts last because it uses mListener at once. The socket already listens, so
    // clients can connect as soon as the constructor returns.
    mThread = std::thread(&LoopbackHttpServer::AcceptConnections, this);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The flag must be set before the waking connection below, or the thread would take that
        // connection for a client and go back to accept.
        mStopping = true;
    }
    mPieceTaken.notify_all();
    // A connection of our own wakes the accepting thread.
    SOCKET waker = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in address = Loopback(mPort);
    connect(waker, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // The listener is closed only after the join, since the thread uses it until it ends.
    mThread.join();
    closesocket(waker);
    closesocket(static_cast<SOCKET>(mListener));
}

// Replaces an earlier resource of the same path for later requests; an answer under way keeps its
// copy. The request count of the path goes on, which matters for answeredRequests.
void LoopbackHttpServer::Serve(const HttpResource& resource)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mResources[resource.path] = resource;
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

// Values stand in the order of Requests(), because Answer adds to both records under one lock.
std::vector<std::string> LoopbackHttpServer::RequestHeaders(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> values;
    for (const std::string& head : mRequestHeads)
        values.push_back(HeaderValue(head, name));
    return values;
}

void LoopbackHttpServer::PieceTaken()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mPiecesTaken;
    }
    mPieceTaken.notify_all();
}

void LoopbackHttpServer::AcceptConnections()
{
    for (;;) {
        const SOCKET client = accept(static_cast<SOCKET>(mListener), nullptr, nullptr);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Tested before the connection is answered, since it may be the destructor's own.
            if (mStopping) {
                closesocket(client);
                return;
            }
        }
        if (client == INVALID_SOCKET)
            continue;
        Answer(client);
        CloseGracefully(client);
    }
}

bool LoopbackHttpServer::IsStopping() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStopping;
}

bool LoopbackHttpServer::WaitForClient(uintptr_t client, int timeoutMs) const
{
    for (int waited = 0; waited < timeoutMs && !IsStopping(); waited += 100) {
        // select overwrites the set, so it is filled anew for each step. A client that closed also
        // counts as readable; callers learn of that from recv.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(static_cast<SOCKET>(client), &readable);
        timeval tick = {0, 100000};
        const int ready = select(0, &readable, nullptr, nullptr, &tick);
        if (ready != 0)
            return ready > 0;
    }
    return false;
}

void LoopbackHttpServer::Stall(uintptr_t client) const
{
    // A fixed deadline, so that a client that keeps sending cannot prolong the stall; what it
    // sends is read and dropped.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStallLimitMs);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitForClient(client, static_cast<int>(left.count())) ||
            recv(static_cast<SOCKET>(client), buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

void LoopbackHttpServer::Trickle(uintptr_t client, const std::string& body, int intervalMs) const
{
    for (char one : body) {
        if (IsStopping() || send(static_cast<SOCKET>(client), &one, 1, 0) != 1)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
}

void LoopbackHttpServer::Answer(uintptr_t client)
{
    const std::string head = ReadRequestHead(client, [&] { return WaitForClient(client, kStallLimitMs); });
    const size_t methodEnd = head.find(' ');
    // For "GET /map.bsp HTTP/1.1" the blanks are at 3 and 12, which leaves 8 characters of path.
    // With an empty head, npos + 1 wraps to 0, the search fails again and nothing is recorded.
    const size_t pathEnd = head.find(' ', methodEnd + 1);
    if (methodEnd == std::string::npos || pathEnd == std::string::npos)
        return;
    const std::string method = head.substr(0, methodEnd);
    const std::string path = head.substr(methodEnd + 1, pathEnd - methodEnd - 1);

    HttpResource resource;
    bool stalls = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.push_back(method + " " + path);
        mRequestHeads.push_back(head);
        // The count before this request, HEAD included: with answeredRequests 2, the requests that
        // find 0 and 1 are answered and the third stalls.
        const int earlier = mRequestCounts[path]++;
        const auto found = mResources.find(path);
        if (found != mResources.end()) {
            resource = found->second;
        } else {
            resource.status = 404;
            resource.content = "no such file\n";
            resource.size = static_cast<long long>(resource.content.size());
        }
        // Pieces taken during an earlier request must not release those of this one.
        mPiecesTaken = 0;
        stalls = resource.answeredRequests != -1 && earlier >= resource.answeredRequests;
    }
    // Runs after the lock is released: Stall calls IsStopping, which takes the same mutex and
    // would deadlock.
    if (stalls)
        return Stall(client);
    const std::string answer = AnswerHead(method, head, resource) + "Connection: close\r\n\r\n";
    if (!SendAll(client, answer.data(), answer.size()) || method != "GET" || !resource.redirectTo.empty())
        return;
    SendBody(client, resource);
}

// The first setting that applies wins: trickle, early close, pieces, then the whole body. For a
// range the resource is already turned, so closeAfter and pieces count from the start of the
// range.
void LoopbackHttpServer::SendBody(uintptr_t client, const HttpResource& resource)
{
    if (resource.trickleMs > 0)
        return Trickle(client, resource.Body(), resource.trickleMs);
    if (resource.closeAfter != -1) {
        const std::string body = resource.Body(resource.closeAfter);
        SendAll(client, body.data(), body.size());
        return;
    }
    if (!resource.pieces.empty()) {
        long long offset = 0;
        for (size_t i = 0; i < resource.pieces.size(); ++i) {
            if (i > 0 && !WaitForPiecesTaken(client, static_cast<int>(i)))
                return;
            // Body cuts at size: pieces of 100 and 50 with size 120 send 100 bytes, then 20 once
            // one piece was taken.
            const std::string body = resource.Body(offset + resource.pieces[i]);
            if (!SendAll(client, body.data() + offset, body.size() - static_cast<size_t>(offset)))
                return;
            offset = static_cast<long long>(body.size());
        }
        return;
    }
    // Large bodies go out from one block of whole repetitions of the content.
    const size_t repeats = std::max<size_t>(1, (1 << 16) / resource.content.size());
    std::string block;
    for (size_t i = 0; i < repeats; ++i)
        block += resource.content;
    for (long long left = resource.size; left > 0;) {
        const size_t length = static_cast<size_t>(std::min<long long>(left, block.size()));
        if (!SendAll(client, block.data(), length))
            return;
        left -= static_cast<long long>(length);
    }
}

bool LoopbackHttpServer::WaitForPiecesTaken(uintptr_t client, int count)
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (int waited = 0; waited < 30000; waited += 100) {
        // wait_for gives up the mutex while it sleeps, so PieceTaken and the destructor can get
        // in. The condition also holds on a stop, hence the second look at mStopping.
        if (mPieceTaken.wait_for(lock, std::chrono::milliseconds(100),
                                 [&] { return mStopping || mPiecesTaken >= count; }))
            return !mStopping;
        if (ClientLeft(client))
            return false;
    }
    return false;
}

// The port was free a moment ago and is not reserved afterwards, so it is best used soon.
int UnusedLoopbackPort()
{
    StartWinsock();
    const SOCKET bound = BoundLoopbackSocket();
    const int port = PortOf(bound);
    closesocket(bound);
    return port;
}
