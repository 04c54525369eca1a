/*
 * Runs HTTP transfers on one background thread around a libcurl multi handle. StartTransfer sets
 * the options in the calling thread and queues the transfer under a mutex; from then until `done`,
 * its curl handle belongs to the loop in Transport::Run. curl's callbacks, entered from that loop,
 * fill the response fields and the activity counters, which the loop compares with the limits.
 * When a hop ends, FollowRedirect either arms the same handle for the next address or leaves the
 * result standing, and ClassifyEnd puts a name to an error before `done` gets it.
 */
#include "platform/net/CurlTransport.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/net/TlsTrust.h"

namespace Platform::detail {

namespace {

std::string Trim(std::string s) {
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

using Clock = std::chrono::steady_clock;

void Touch(CurlTransfer& t) {
    t.lastActivity = Clock::now();
}

// curl takes a return value other than the offered byte count as a write error and stops the
// transfer. The size is checked before appending, so the body never grows past the limit: with a
// limit of 1000 and 900 held, a block of 100 is kept and a block of 101 ends it.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    const size_t n = size * count;
    Touch(*t);
    t->moved += static_cast<int64_t>(n);
    if (static_cast<int64_t>(t->responseBody.size() + n) > t->limits.maxResponseBytes) {
        t->failure = TransferFailure::TooLarge;
        return 0;  // ends the transfer
    }
    t->responseBody.append(data, n);
    return n;
}

// The length a Content-Length header declares for a body to come (-1 for none, INT64_MAX when
// it does not fit); only an answer that has a body declares one.
int64_t DeclaredBodyLength(const CurlTransfer& t, const std::string& name, const std::string& value) {
    if (!SameHeaderName(name, "Content-Length") || t.method == "HEAD") return -1;
    if (t.hopStatus < 200 || t.hopStatus == 204 || t.hopStatus == 304) return -1;
    int64_t length = 0;
    // from_chars stops at the first character that is not a digit, so "42" gives 42, "-5" becomes
    // -1 below, and a number too long for 64 bits is reported as the largest one, which trips the
    // caller's size check.
    auto r = std::from_chars(value.data(), value.data() + value.size(), length);
    if (r.ec == std::errc::result_out_of_range) return INT64_MAX;
    return r.ec == std::errc() && length >= 0 ? length : -1;
}

// Header lines of every response on the way (interim answers) arrive here; a new status line
// starts the response afresh, so what stays is the final response's.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    const size_t n = size * count;
    Touch(*t);
    t->moved += static_cast<int64_t>(n);
    std::string line(data, n);
    // For "HTTP/1.1 404 Not Found" the first space is at 8 and the second at 12, giving status 404
    // and reason "Not Found". An HTTP/2 status line has no phrase, so the reason is then empty.
    // Clearing headersComplete here matters after an interim answer: the end of its header block
    // must not count as the end of the final one.
    if (line.rfind("HTTP/", 0) == 0) {
        t->responseHeaders.clear();
        t->responseBody.clear();
        t->reason.clear();
        t->sawStatus = true;
        t->headersComplete = false;
        t->headerBytes = 0;
        t->hopStatus = 0;
        auto firstSpace = line.find(' ');
        if (firstSpace != std::string::npos) {
            t->hopStatus = std::atol(line.c_str() + firstSpace + 1);
            auto secondSpace = line.find(' ', firstSpace + 1);
            if (secondSpace != std::string::npos) t->reason = Trim(line.substr(secondSpace + 1));
        }
    }
    // The status line counts too, and the sum starts again with each response, so interim answers
    // do not use up the final one's allowance.
    t->headerBytes += static_cast<int64_t>(n);
    if (t->headerBytes > TransferLimits::MaxHeaderBytes) {
        t->failure = TransferFailure::HeadersTooLarge;
        return 0;
    }
    if (line == "\r\n" || line == "\n") {
        t->headersComplete = true;
        return n;
    }
    if (line.rfind("HTTP/", 0) == 0) return n;
    // A line that starts with a blank continues the previous header: "X-A: one" followed by "
    // two" is stored as "one two". This must come before the search for a colon, since the
    // continued text may contain one.
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !t->responseHeaders.empty()) {
        t->responseHeaders.back().second += " " + Trim(line);
        return n;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
        const int64_t declared = DeclaredBodyLength(*t, name, value);
        if (declared > t->limits.maxResponseBytes) {
            t->failure = TransferFailure::TooLarge;
            return 0;
        }
        // Room for the whole body at once: a large answer is then held once, never grown by
        // copies. Pages the body does not fill are never touched.
        if (declared > 0) t->responseBody.reserve(static_cast<size_t>(declared));
        t->responseHeaders.emplace_back(std::move(name), std::move(value));
    }
    return n;
}

// Called once the connection of a hop is made or reused, TLS handshake done.
int OnConnected(void* user, char*, char*, int, int) {
    auto* t = static_cast<CurlTransfer*>(user);
    t->connected = true;
    Touch(*t);
    // The rate window opens only now, so time spent on name resolution, connecting and the TLS
    // handshake is not held against the minimum rate. The loop in Run also skips its stall and
    // rate checks until `connected` is set.
    t->rateWindowStart = t->lastActivity;
    t->rateWindowMoved = t->moved;
    return CURL_PREREQFUNC_OK;
}

// Bytes going out count as activity too: a large upload is no stall.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<CurlTransfer*>(user);
    if (ulnow != t->uploaded) {
        // ulnow is a running total for the hop, so only the growth is added: 1000 then 1500 adds
        // 500. If curl rewinds the body and the total falls, nothing is subtracted, but the change
        // still counts as activity. Received bytes are counted in OnHeader and OnBody, hence the
        // ignored arguments.
        if (ulnow > t->uploaded) t->moved += static_cast<int64_t>(ulnow - t->uploaded);
        t->uploaded = ulnow;
        Touch(*t);
    }
    return 0;
}

struct UrlParts {
    std::string scheme, host;
    int port = 0;
};

std::optional<UrlParts> ParseUrl(const std::string& url) {
    CURLU* u = curl_url();
    std::optional<UrlParts> parts;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            parts = UrlParts{scheme, host, std::atoi(port)};
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return parts;
}

// Whether a redirect from `from` to `to` stays with the server the caller meant, so that its
// headers, and a body sent again, may go along (see the header).
bool StaysWithTheServer(const UrlParts& from, const UrlParts& to) {
    if (!SameHeaderName(from.host, to.host)) return false;
    // With equal schemes the ports must match: http on port 80 to http on 8080 is another server.
    // For the step from http to https the ports are not compared, since they normally differ (80
    // and 443). From https to http is never the same server.
    if (from.scheme == to.scheme) return from.port == to.port;
    return from.scheme == "http" && to.scheme == "https";
}

std::string OriginText(const UrlParts& u) {
    return u.scheme + "://" + u.host + ":" + std::to_string(u.port);
}

// Takes a copy because it lowers the case and drops one trailing dot: "Foo.INVALID." matches,
// "notinvalid" does not, as the suffix includes its dot.
bool IsReservedInvalid(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!host.empty() && host.back() == '.') host.pop_back();
    const std::string tld = ".invalid";
    return host == "invalid" ||
           (host.size() > tld.size() && host.compare(host.size() - tld.size(), tld.size(), tld) == 0);
}

// May be zero or negative once the time is used up: a time-out of 5000 ms after 5200 ms gives
// -200. The clock started in StartTransfer, so the time-out spans all hops.
int64_t RemainingMs(const CurlTransfer& t) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t.started).count();
    return std::max<int64_t>(1, t.timeoutMs) - elapsed;
}

// Sets what differs between hops: the address, the method and body, the headers, and what is
// left of the total time-out.
void PrepareHop(CurlTransfer& t) {
    // The handle must not be in the multi handle here: Start has not queued it yet, or Run has
    // just removed it. Counters that belong to one hop go back to zero, while `moved`, `redirects`
    // and `started` carry on.
    CURL* e = t.easy;
    t.connected = false;
    t.sawStatus = t.headersComplete = false;
    t.hopStatus = 0;
    t.headerBytes = 0;
    t.uploaded = 0;
    t.responseHeaders.clear();
    t.responseBody.clear();
    t.reason.clear();
    t.errorText[0] = 0;
    Touch(t);
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // curl restarts its own timer for each hop, so it is given only what is left: 30000 ms in
    // total with 12000 spent leaves 18000. The floor of 1 matters because curl reads 0 as no
    // time-out at all.
    const int64_t remaining = std::max<int64_t>(1, RemainingMs(t));
    // Remembered for ClassifyEnd, because curl reports both bounds with the same code. With a
    // connect limit of 10000 ms and 4000 ms left, the total ends first and the error is not a
    // connect time-out.
    t.connectBoundFirst = t.limits.connectTimeoutMs < remaining;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining));

    // Clears the verb of the previous hop; a PUT turned into a GET by a 303 would otherwise still
    // be sent as PUT.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
    if (t.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (t.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
        // The explicit size lets the body hold NUL bytes. curl keeps the pointer and does not copy
        // the data, so `body` must stay unchanged while the hop runs.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
        if (t.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    }

    // curl's own defaults are left out unless the caller sets them: no Expect round trip, and
    // no Content-Type or Accept that the request did not ask for.
    if (t.headerList) curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    bool hasAccept = false, hasContentType = false;
    for (auto& [name, value] : t.headers) {
        hasAccept = hasAccept || SameHeaderName(name, "Accept");
        hasContentType = hasContentType || SameHeaderName(name, "Content-Type");
        // curl's list syntax: "Name;" sends the header with an empty value, whereas "Name:" with
        // nothing after it suppresses the header, which is what the lines after the loop rely on.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    if (!hasAccept) t.headerList = curl_slist_append(t.headerList, "Accept:");
    if (!hasContentType) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
}

bool IsRedirect(long status) {
    return status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// After a hop that answered: sets the transfer up for the next one when the answer is a
// redirect to follow (true), or ends it with an error when the redirect cannot be followed.
bool FollowRedirect(CurlTransfer& t) {
    if (t.maxRedirects <= 0 || !IsRedirect(t.hopStatus) || !t.headersComplete) return false;
    char* location = nullptr;
    // curl gives the target already resolved against the current address, or null when the answer
    // had no Location; such an answer is passed on as it is. The text belongs to the handle, so it
    // is copied before anything changes there.
    if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
    const std::string next = location;
    // A POST answered by 302 goes on as a GET, and so does a PUT answered by 303, but a PUT
    // answered by 301 or 302 stays a PUT with its body.
    const bool toGet = (t.hopStatus == 303 && t.method != "HEAD") ||
                       ((t.hopStatus == 301 || t.hopStatus == 302) && t.method == "POST");
    if (toGet && !t.followMethodChange) return false;  // the redirect is the answer
    // Running out of redirects is an error, unlike maxRedirects of 0 above, where the 3xx is
    // simply the answer. With a maximum of 2, the third redirect ends here.
    if (t.redirects >= t.maxRedirects) {
        t.code = CURLE_TOO_MANY_REDIRECTS;
        std::snprintf(t.errorText, sizeof(t.errorText), "Maximum (%d) redirects followed", t.maxRedirects);
        return false;
    }
    auto from = ParseUrl(t.url);
    auto to = ParseUrl(next);
    if (!to || (to->scheme != "http" && to->scheme != "https")) {
        t.code = CURLE_UNSUPPORTED_PROTOCOL;
        std::snprintf(t.errorText, sizeof(t.errorText), "Redirect to an address that is not http(s)");
        return false;
    }
    // An address of our own that does not parse counts as leaving the server, the stricter choice.
    const bool keep = from && StaysWithTheServer(*from, *to);
    if (!toGet && t.method != "GET" && t.method != "HEAD" && !keep) {
        // The method must be repeated with its body, which may hold a token or a form's fields:
        // it never goes to a server the caller did not name.
        t.failure = TransferFailure::RedirectRefused;
        t.code = CURLE_SEND_ERROR;
        t.failureText = "a " + std::to_string(t.hopStatus) + " from " + (from ? OriginText(*from) : t.url) +
                        " to " + OriginText(*to) + " would send the request's body to another origin";
        return false;
    }
    ++t.redirects;
    if (toGet) {
        t.method = "GET";
        t.body.clear();
    }
    // A POST with Authorization and Content-Type loses both on a 302 to another host, loses only
    // Content-Type on a 302 within the same server, and keeps both on a 307 there.
    std::erase_if(t.headers, [&](const auto& h) {
        // Content headers describe the body: they go where it goes, and only with it.
        return IsContentHeader(h.first) ? toGet : !keep;
    });
    t.url = next;
    if (RemainingMs(t) <= 0) {
        t.code = CURLE_OPERATION_TIMEDOUT;
        std::snprintf(t.errorText, sizeof(t.errorText), "Timed out before following a redirect");
        return false;
    }
    if (IsReservedInvalid(to->host)) {
        t.code = CURLE_COULDNT_RESOLVE_HOST;
        std::snprintf(t.errorText, sizeof(t.errorText), "Could not resolve host: %s", to->host.c_str());
        return false;
    }
    PrepareHop(t);
    return true;
}

// Names what ended a hop with an error, where curl's code alone does not tell.
void ClassifyEnd(CurlTransfer& t) {
    // A failure set by a callback, by the loop or by FollowRedirect is more exact than curl's code
    // and is kept.
    if (t.failure != TransferFailure::None) return;
    const bool closedEarly = t.code == CURLE_OK || t.code == CURLE_PARTIAL_FILE || t.code == CURLE_RECV_ERROR;
    // After CURLE_OK, a missing status line also counts as cut off. After a receive error it does
    // not: if no status line came, the plain connection error stands.
    if (closedEarly &&
        (t.code == CURLE_OK ? !t.sawStatus || !t.headersComplete : t.sawStatus && !t.headersComplete)) {
        // A header block cut off by the close is no answer, whatever curl made of it.
        t.failure = TransferFailure::HeadersCutOff;
        t.code = CURLE_RECV_ERROR;
        std::snprintf(t.errorText, sizeof(t.errorText), "the answer's headers were cut off");
    } else if (t.code == CURLE_OUT_OF_MEMORY && !t.headersComplete) {
        // curl's own bound on one header line.
        t.failure = TransferFailure::HeadersTooLarge;
    } else if (t.code == CURLE_OPERATION_TIMEDOUT && !t.connected && t.connectBoundFirst) {
        t.failure = TransferFailure::ConnectTimeout;
    }
}

class Transport {
public:
    Transport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // Started last, as Run uses `multi` from its first round on.
        thread = std::thread([this] { Run(); });
    }

    ~Transport() {
        {
            std::lock_guard l(lock);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        // Reached after the join, so `active` has no other user. The handles leave the multi
        // handle before clear(), which may destroy transfers and with them their easy handles.
        for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
        curl_multi_cleanup(multi);
    }

    void Start(std::shared_ptr<CurlTransfer> t) {
        {
            std::lock_guard l(lock);
            if (stopping) return;
            if (IsReservedInvalid(t->Host())) {
                t->code = CURLE_COULDNT_RESOLVE_HOST;
                std::snprintf(t->errorText, sizeof(t->errorText), "Could not resolve host: %s",
                              t->Host().c_str());
                // Goes through the queue rather than failing here, so that `done` runs on the
                // transport thread in this case too, never inside the caller's Start.
                failed.push_back(std::move(t));
            } else {
                starting.push_back(std::move(t));
            }
        }
        curl_multi_wakeup(multi);
    }

    void Abort(const std::shared_ptr<CurlTransfer>& t) {
        {
            std::lock_guard l(lock);
            aborting.push_back(t);
        }
        curl_multi_wakeup(multi);
    }

private:
    void Run() {
        for (;;) {
            // Each round takes the queues, lets curl work, collects ended hops, checks limits,
            // reports the finished transfers and then sleeps. The queues are swapped out so that
            // the lock is held only briefly and never during curl calls or `done`, which may
            // therefore start or abort transfers itself.
            std::vector<std::shared_ptr<CurlTransfer>> add, abort, finished;
            {
                std::lock_guard l(lock);
                if (stopping) return;
                add.swap(starting);
                abort.swap(aborting);
                finished.swap(failed);
            }
            // Additions come before aborts: a transfer started and aborted within one round is
            // then found in `active` and reported as aborted.
            for (auto& t : add) {
                active.emplace(t->easy, t);
                curl_multi_add_handle(multi, t->easy);
            }
            for (auto& t : abort) {
                auto it = active.find(t->easy);
                if (it == active.end()) continue;  // already done
                curl_multi_remove_handle(multi, t->easy);
                active.erase(it);
                t->aborted = true;
                t->code = CURLE_ABORTED_BY_CALLBACK;
                finished.push_back(t);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                auto t = it->second;
                // The result is read before the handle is removed, because removal invalidates the
                // message. Options are changed and the handle added again only while it is outside
                // the multi handle.
                t->code = msg->data.result;
                curl_multi_remove_handle(multi, t->easy);
                if (t->code == CURLE_OK && FollowRedirect(*t)) {
                    curl_multi_add_handle(multi, t->easy);
                    continue;
                }
                active.erase(it);
                finished.push_back(std::move(t));
            }
            const auto now = Clock::now();
            auto wait = std::chrono::milliseconds(1000);
            auto until = [&](Clock::time_point at) {
                // The cast rounds down, so a deadline 0.4 ms away would give a wait of 0 and make
                // the loop spin; the extra millisecond also puts the wake-up past the deadline.
                wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(at - now) +
                                          std::chrono::milliseconds(1));
            };
            for (auto it = active.begin(); it != active.end();) {
                auto& t = it->second;
                if (!t->connected) {
                    ++it;
                    continue;
                }
                const auto stallBound = t->lastActivity + std::chrono::milliseconds(t->limits.stallTimeoutMs);
                const auto windowEnd =
                    t->rateWindowStart + std::chrono::milliseconds(t->limits.minRateWindowMs);
                const bool rated = t->limits.minRateBytes > 0;
                const bool windowOver = rated && now >= windowEnd;
                if (now >= stallBound) {
                    t->failure = TransferFailure::Stalled;
                    std::snprintf(t->errorText, sizeof(t->errorText), "No data for %s seconds",
                                  SecondsText(t->limits.stallTimeoutMs).c_str());
                } else if (windowOver && t->moved - t->rateWindowMoved < t->limits.minRateBytes) {
                    t->failure = TransferFailure::TooSlow;
                    std::snprintf(t->errorText, sizeof(t->errorText), "Fewer than %lld bytes in %s seconds",
                                  static_cast<long long>(t->limits.minRateBytes),
                                  SecondsText(t->limits.minRateWindowMs).c_str());
                } else {
                    if (windowOver) {
                        t->rateWindowStart = now;
                        t->rateWindowMoved = t->moved;
                    }
                    until(stallBound);
                    if (rated)
                        until(t->rateWindowStart + std::chrono::milliseconds(t->limits.minRateWindowMs));
                    ++it;
                    continue;
                }
                curl_multi_remove_handle(multi, t->easy);
                t->code = CURLE_OPERATION_TIMEDOUT;
                finished.push_back(t);
                it = active.erase(it);
            }
            for (auto& t : finished) {
                if (!t->aborted) ClassifyEnd(*t);
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
                char* effective = nullptr;
                curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective);
                t->effectiveUrl = effective ? effective : t->url;
                if (t->failure == TransferFailure::HeadersCutOff ||
                    t->failure == TransferFailure::HeadersTooLarge) {
                    // No whole answer arrived.
                    t->status = 0;
                    t->reason.clear();
                    t->responseHeaders.clear();
                }
                // The swap gives the memory back; clear() would keep the capacity, which OnHeader
                // may have reserved for the whole declared length.
                if (t->failure != TransferFailure::None) std::string().swap(t->responseBody);
                // Moved out first, so a callback that holds the transfer's own shared pointer does
                // not keep it alive in a cycle.
                auto done = std::move(t->done);
                t->done = nullptr;
                if (done) done(*t);
            }
            finished.clear();
            // Returns early on socket activity or a wakeup from Start, Abort or the destructor. A
            // wakeup sent just before this call is not lost: it makes the call return at once.
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
        }
    }

    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex lock;
    bool stopping = false;
    std::vector<std::shared_ptr<CurlTransfer>> starting, aborting, failed;
    // Keyed by handle because curl's messages name only that. The shared pointer keeps the
    // transfer alive while curl holds raw pointers to it and to its buffers.
    std::map<CURL*, std::shared_ptr<CurlTransfer>> active;  // transport thread only
};

Transport& Instance() {
    // Created on first use, which the language makes thread-safe, and destroyed at process exit,
    // where the thread is joined.
    static Transport transport;
    return transport;
}

}  // namespace

CurlTransfer::CurlTransfer() : easy(curl_easy_init()) {}

CurlTransfer::~CurlTransfer() {
    // The handle goes first, since it still refers to the header list.
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
}

std::string CurlTransfer::Host() const {
    std::string host;
    CURLU* u = curl_url();
    char* h = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK) {
        host = h;
    }
    curl_free(h);
    curl_url_cleanup(u);
    return host;
}

// Gives the scheme's default port when the address names none, and 0 when it does not parse.
int CurlTransfer::Port() const {
    int port = 0;
    CURLU* u = curl_url();
    char* p = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &p, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        port = std::atoi(p);
    }
    curl_free(p);
    curl_url_cleanup(u);
    return port;
}

void StartTransfer(std::shared_ptr<CurlTransfer> t) {
    CURL* e = t->easy;
    // Comes before PrepareHop, which compares the connect limit with the time left.
    t->limits = t->limits.Normalized();
    t->started = Clock::now();
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, see FollowRedirect
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = TlsTrust::CaFile();
    if (!caFile.empty()) {
        // Only the chosen authorities: the system's folder of certificates is left out too.
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->limits.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, t.get());
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // curl leaves the progress callback off by default; without this, bytes sent would not count
    // as activity and a long upload would look stalled.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    PrepareHop(*t);
    Instance().Start(std::move(t));
}

void AbortTransfer(const std::shared_ptr<CurlTransfer>& transfer) {
    Instance().Abort(transfer);
}

bool IsValidHeaderName(const std::string& name) {
    if (name.empty()) return false;
    static const std::string kSeparators = "!#$%&'*+-.^_`|~";
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || kSeparators.find(static_cast<char>(c)) != std::string::npos;
    });
}

bool IsValidHeaderValue(const std::string& value) {
    // The length is given because the literal contains a NUL, at which the string would otherwise
    // end.
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string SecondsText(int64_t ms) {
    char buf[32];
    // Writes the shortest form that reads back the same, whatever the locale: 1500 gives "1.5".
    auto r = std::to_chars(buf, buf + sizeof(buf), static_cast<double>(ms) / 1000.0);
    return std::string(buf, r.ptr);
}

bool IsContentHeader(const std::string& name) {
    static const std::string prefix = "content-";
    return name.size() > prefix.size() && SameHeaderName(name.substr(0, prefix.size()), prefix);
}

bool SameHeaderName(const std::string& a, const std::string& b) {
    // The size check comes first because std::equal reads as many characters from b as a has. The
    // casts keep bytes above 127 from reaching tolower as negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace Platform::detail
