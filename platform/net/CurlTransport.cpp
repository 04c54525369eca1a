#include "platform/net/CurlTransport.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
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

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<CurlTransfer*>(user)->responseBody.append(data, size * count);
    return size * count;
}

// Header lines of every response on the way (redirects, interim answers) arrive here; a new
// status line starts the response afresh, so what stays is the final response's.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        t->responseHeaders.clear();
        t->responseBody.clear();
        t->reason.clear();
        auto firstSpace = line.find(' ');
        if (firstSpace != std::string::npos) {
            auto secondSpace = line.find(' ', firstSpace + 1);
            if (secondSpace != std::string::npos) t->reason = Trim(line.substr(secondSpace + 1));
        }
        return size * count;
    }
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !t->responseHeaders.empty()) {
        t->responseHeaders.back().second += " " + Trim(line);
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        t->responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
}

bool IsReservedInvalid(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!host.empty() && host.back() == '.') host.pop_back();
    const std::string tld = ".invalid";
    return host == "invalid" ||
           (host.size() > tld.size() && host.compare(host.size() - tld.size(), tld.size(), tld) == 0);
}

class Transport {
public:
    Transport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    ~Transport() {
        {
            std::lock_guard l(lock);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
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
            std::vector<std::shared_ptr<CurlTransfer>> add, abort, finished;
            {
                std::lock_guard l(lock);
                if (stopping) return;
                add.swap(starting);
                abort.swap(aborting);
                finished.swap(failed);
            }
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
                t->code = msg->data.result;
                curl_multi_remove_handle(multi, t->easy);
                active.erase(it);
                finished.push_back(std::move(t));
            }
            for (auto& t : finished) {
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
                char* effective = nullptr;
                curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective);
                t->effectiveUrl = effective ? effective : t->url;
                auto done = std::move(t->done);
                t->done = nullptr;
                if (done) done(*t);
            }
            finished.clear();
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex lock;
    bool stopping = false;
    std::vector<std::shared_ptr<CurlTransfer>> starting, aborting, failed;
    std::map<CURL*, std::shared_ptr<CurlTransfer>> active;  // transport thread only
};

Transport& Instance() {
    static Transport transport;
    return transport;
}

}  // namespace

CurlTransfer::CurlTransfer() : easy(curl_easy_init()) {}

CurlTransfer::~CurlTransfer() {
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
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(t->maxRedirects));
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = TlsTrust::CaFile();
    if (!caFile.empty()) {
        // Only the chosen authorities: the system's folder of certificates is left out too.
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, t->timeoutMs)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());

    if (t->method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (t->method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
        if (t->method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t->method.c_str());
    }

    // curl's own defaults are left out unless the caller sets them: no Expect round trip, and
    // no Content-Type or Accept that the request did not ask for.
    bool hasAccept = false, hasContentType = false;
    for (auto& [name, value] : t->headers) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        hasAccept = hasAccept || lower == "accept";
        hasContentType = hasContentType || lower == "content-type";
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    if (!hasAccept) t->headerList = curl_slist_append(t->headerList, "Accept:");
    if (!hasContentType) t->headerList = curl_slist_append(t->headerList, "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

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
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool SameHeaderName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace Platform::detail
