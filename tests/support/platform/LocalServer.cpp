/*
 * Provides two loopback servers: one that records HTTP requests and gives scripted answers, and
 * one that hands each raw connection to a test's function. In the first, a connection loop reads
 * through a stream that also keeps the raw bytes; a handler turns them into a RecordedRequest,
 * picks an answer and fills in the response. Thread-local variables link the loop, the stream and
 * the handler, which works because a connection stays on one pool thread. In the second, an
 * acceptor thread starts one thread per connection, and a shared stop flag ends the waits. Both
 * destructors wake or stop their threads before joining them.
 */
#include "tests/support/platform/LocalServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Compares header names without case. The sizes are compared first because this form of std::equal
// assumes the second range is long enough; the casts are there because tolower is undefined for
// negative char values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Decodes one form name or value: "%41+b" becomes "A b". A percent sign without two hex digits
// after it is kept as it stands, so "%4" and "100%" come through unchanged and stoi never sees a
// bad digit.
std::string FormDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits first and decodes afterwards, so an encoded "%26" or "%3D" stays part of its value. Order
// and repeated names are kept: "a=1&b&&c=x=y" gives (a, 1), (b, empty) and (c, x=y), with the
// empty piece skipped.
std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            if (eq == std::string::npos) {
                fields.emplace_back(FormDecode(pair), "");
            } else {
                fields.emplace_back(FormDecode(pair.substr(0, eq)), FormDecode(pair.substr(eq + 1)));
            }
        }
        // When no '&' is left, `end` is the body's size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return fields;
}

// Set by a handler whose answer is a dropped connection; read by the stream on the same thread.
thread_local bool dropConnection = false;
// The bytes read for the request being handled on this thread: its header block is taken from
// here, since the library's parsed headers drop empty values and the order.
thread_local std::string receivedBytes;

// Works on this thread's `receivedBytes`, so it has to be called from the handler of the request
// in question. The result is empty if no complete header block has been read.
std::vector<std::pair<std::string, std::string>> RawHeaders() {
    std::vector<std::pair<std::string, std::string>> headers;
    auto end = receivedBytes.find("\r\n\r\n");
    if (end == std::string::npos) return headers;
    size_t pos = receivedBytes.find("\r\n") + 2;  // after the request line
    // `end` is where the last header line stops, so that line is still taken. With no headers at
    // all, `pos` already lies beyond `end` and the loop is skipped.
    while (pos < end) {
        size_t eol = receivedBytes.find("\r\n", pos);
        std::string line = receivedBytes.substr(pos, eol - pos);
        pos = eol + 2;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Blanks around the value are trimmed, but an empty value is kept: "X-A:" is recorded as
        // X-A with an empty string.
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        headers.emplace_back(line.substr(0, colon), value);
    }
    return headers;
}

// A plain socket stream for the connection loop below.
class Connection : public httplib::Stream {
public:
    // Borrows the descriptor; the connection loop that created this object closes it.
    explicit Connection(int fd) : fd(fd) {}

    bool is_readable() const override { return Wait(POLLIN, 5000); }
    // Reporting the socket as unwritable after a drop makes write fail, so nothing of the answer
    // the library then tries to send reaches the client.
    bool is_writable() const override { return !dropConnection && Wait(POLLOUT, 5000); }
    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) return -1;
        ssize_t n = ::recv(fd, ptr, size, 0);
        // The copy kept for RawHeaders. Body bytes are collected here too, after the header block.
        if (n > 0) receivedBytes.append(ptr, static_cast<size_t>(n));
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the test process.
        return ::send(fd, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return fd; }

    // Waits up to timeoutMs for the peer to send, giving up early when `stop` says so.
    bool WaitForRequest(int timeoutMs, const std::function<bool()>& stop) const {
        // Waiting in slices of 50 ms lets `stop` be asked again between them: a 5000 ms wait asks
        // up to 100 times.
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (stop()) return false;
            if (Wait(POLLIN, 50)) return true;
        }
        return false;
    }

private:
    bool Wait(short events, int ms) const {
        pollfd p{fd, events, 0};
        // True also for a hangup or socket error, which the following recv or send then reports. A
        // timeout and a failed poll both give false.
        return ::poll(&p, 1, ms) > 0;
    }
    // Leaves `ip` and `port` untouched when the socket call fails.
    void Address(bool peer, std::string& ip, int& port) const {
        sockaddr_in addr{};
        socklen_t len = sizeof(addr);
        int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                      : ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        if (rc != 0) return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof(text));
        ip = text;
        port = ntohs(addr.sin_port);
    }
    int fd;
};

// The library's server with our own connection loop, so that an answer can drop its
// connection and every request knows which connection carried it.
class RecordingServer : public httplib::Server {
public:
    std::atomic<uint64_t> accepted{0};
    // The number of the connection this thread is serving, counted from 1; Record copies it into
    // each request.
    thread_local static uint64_t currentConnection;

private:
    // Takes over the socket for the connection's whole life and closes it on the way out. Up to
    // 100 requests are served; on the last, `count == 1` tells the library to close the
    // connection.
    bool process_and_close_socket(socket_t sock) override {
        currentConnection = ++accepted;
        Connection conn(sock);
        bool ok = true;
        for (int count = 100; count > 0; --count) {
            // Gives up after 5 seconds of silence, or sooner once the library has invalidated its
            // listening socket on stop, so idle connections do not hold up shutdown.
            if (!conn.WaitForRequest(5000, [this] { return svr_sock_ == INVALID_SOCKET; })) break;
            // Both thread-locals must be fresh for each request: old bytes would make RawHeaders
            // return the previous request's headers, and a leftover drop flag would block the next
            // answer.
            dropConnection = false;
            receivedBytes.clear();
            bool closed = false;
            ok = process_request(conn, count == 1, closed, nullptr);
            if (!ok || closed || dropConnection) break;
        }
        dropConnection = false;
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
};
thread_local uint64_t RecordingServer::currentConnection = 0;

}  // namespace

// Gives the first match when a header was sent more than once; HeaderCount shows whether it was.
std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
    for (auto& [k, v] : headers) {
        if (SameName(k, name)) return v;
    }
    return std::nullopt;
}

size_t RecordedRequest::HeaderCount(const std::string& name) const {
    return std::count_if(headers.begin(), headers.end(), [&](auto& h) { return SameName(h.first, name); });
}

// `lock` guards everything declared after it except the condition variable, which waits on it for
// `stopping`. Handlers on several pool threads and the test's own thread meet here.
struct LocalServer::Impl {
    RecordingServer server;
    std::thread thread;
    int port = 0;

    mutable std::mutex lock;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<RecordedRequest> requests;
    std::map<std::string, std::deque<ScriptedAnswer>> scripts;
    std::map<std::string, std::function<ScriptedAnswer(const RecordedRequest&)>> replies;
    std::function<ScriptedAnswer(const RecordedRequest&)> unscripted;

    // Must run on the thread that handles the request, because the headers and the connection
    // number come from thread-locals.
    RecordedRequest Record(const httplib::Request& req, std::string body, std::vector<RecordedPart> parts) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        // The query is stored without its question mark and undecoded: "/a?x=1" gives "x=1".
        if (auto q = req.target.find('?'); q != std::string::npos) r.query = req.target.substr(q + 1);
        r.headers = RawHeaders();
        // For multipart bodies `form` holds the parts without a file name, while `parts` holds
        // them all.
        if (!parts.empty()) {
            for (auto& p : parts) {
                if (p.fileName.empty()) r.form.emplace_back(p.name, p.content);
            }
        } else if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
            // The content type is compared as a prefix, so one followed by "; charset=UTF-8" is
            // parsed too. This has to come before `body` is moved away below.
            r.form = ParseUrlEncoded(body);
        }
        r.body = std::move(body);
        r.parts = std::move(parts);
        r.connection = RecordingServer::currentConnection;
        return r;
    }

    // Records the request, then chooses in this order: the path's reply function, its queued
    // answers, the function for unscripted paths, and finally a 404. The request is recorded
    // before the choice, so dropped and unscripted ones are in the list as well.
    ScriptedAnswer Pick(const RecordedRequest& r) {
        std::function<ScriptedAnswer(const RecordedRequest&)> reply;
        {
            std::lock_guard l(lock);
            requests.push_back(r);
            if (auto it = replies.find(r.path); it != replies.end()) {
                reply = it->second;
            } else if (auto s = scripts.find(r.path); s != scripts.end() && !s->second.empty()) {
                ScriptedAnswer a = s->second.front();
                // The last queued answer is never removed, so it repeats: a queue of 500 and 200
                // answers 500, 200, 200 and so on.
                if (s->second.size() > 1) s->second.pop_front();
                return a;
            } else if (unscripted) {
                reply = unscripted;
            } else {
                ScriptedAnswer missing;
                missing.status = 404;
                missing.body = "Not Found";
                return missing;
            }
        }
        // Called from a copy after the lock is released, so a reply function may itself call
        // Answer or Requests without deadlocking, and a slow one does not block other requests.
        return reply(r);
    }

    void Respond(const RecordedRequest& r, httplib::Response& res) {
        ScriptedAnswer a = Pick(r);
        if (a.delayMs > 0) {
            std::unique_lock l(lock);
            // The wait releases the lock while it sleeps, and ends early when the destructor sets
            // `stopping`.
            stopped.wait_for(l, std::chrono::milliseconds(a.delayMs), [this] { return stopping; });
        }
        // Tested after the delay, so an answer can keep the client waiting first and then drop the
        // connection.
        if (a.drop) {
            dropConnection = true;
            return;
        }
        res.status = a.status;
        for (auto& [k, v] : a.headers) res.set_header(k, v);
        if (a.generate && a.generatedLength == 0) {
            // No length given: sent in chunks until `generate` gives nothing.
            res.set_chunked_content_provider(a.contentType,
                                             [generate = a.generate](size_t offset, httplib::DataSink& sink) {
                                                 // Asks for up to 65536 bytes from `offset`; an empty
                                                 // piece is the end of the body.
                                                 const std::string piece = generate(offset, 1 << 16);
                                                 if (piece.empty()) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return sink.write(piece.data(), piece.size());
                                             });
        } else if (a.generate) {
            // The length is announced up front and the library keeps asking until it is reached.
            // For a full body of 100000 bytes sent in full pieces, `generate` is asked for 65536
            // and then 34464. An empty piece before that returns false and breaks the answer off
            // short.
            res.set_content_provider(
                a.generatedLength, a.contentType,
                [generate = a.generate](size_t offset, size_t most, httplib::DataSink& sink) {
                    const std::string piece = generate(offset, std::min<size_t>(most, 1 << 16));
                    return !piece.empty() && sink.write(piece.data(), piece.size());
                });
        } else if (!a.body.empty() || a.status != 304) {
            // A 304 with no body skips this, so it gets no content or content type; other statuses
            // get theirs even when the body is empty.
            res.set_content(a.body, a.contentType);
        }
    }

    // Collects the body through the library's reader before answering. For multipart requests the
    // content goes into `parts`, and the recorded `body` stays empty.
    void HandleWithBody(const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) {
        std::string body;
        std::vector<RecordedPart> parts;
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& f) {
                    // Called at the start of each part, before its data, so the callback below can
                    // append to the last entry.
                    parts.push_back({f.name, f.filename, f.content_type, {}});
                    return true;
                },
                [&](const char* data, size_t n) {
                    parts.back().content.append(data, n);
                    return true;
                });
        } else {
            reader([&](const char* data, size_t n) {
                body.append(data, n);
                return true;
            });
        }
        Respond(Record(req, std::move(body), std::move(parts)), res);
    }
};

LocalServer::LocalServer() : impl(std::make_unique<Impl>()) {
    auto* i = impl.get();
    // A connection keeps its pool thread while it is open, idle time included, so 16 connections
    // are served at once and further ones wait for a free thread.
    i->server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // The lambdas hold a plain pointer to the heap-allocated Impl, which lives until the
    // destructor has joined the server's thread.
    auto plain = [i](const httplib::Request& req, httplib::Response& res) {
        i->Respond(i->Record(req, req.body, {}), res);
    };
    auto withBody = [i](const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) { i->HandleWithBody(req, res, reader); };
    i->server.Get(".*", plain);
    i->server.Options(".*", plain);
    i->server.Post(".*", withBody);
    i->server.Put(".*", withBody);
    i->server.Patch(".*", withBody);
    i->server.Delete(".*", withBody);
    i->port = i->server.bind_to_any_port("127.0.0.1");
    if (i->port <= 0) throw std::runtime_error("LocalServer: cannot bind 127.0.0.1");
    // Binding comes first so that the port is known, and the wait below it makes sure the
    // destructor's stop finds a running server.
    i->thread = std::thread([i] { i->server.listen_after_bind(); });
    while (!i->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
    {
        // Set under the lock, so a handler cannot check `stopping`, miss the change and then sleep
        // through the notification.
        std::lock_guard l(impl->lock);
        impl->stopping = true;
    }
    // Has to come before the join, which waits for running handlers: an answer with a 10 second
    // delay would otherwise hold the destructor that long.
    impl->stopped.notify_all();
    impl->server.stop();
    impl->thread.join();
}

int LocalServer::Port() const {
    return impl->port;
}

std::string LocalServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl->port) + path;
}

// Adds to the path's queue, so several calls script successive requests.
void LocalServer::Answer(const std::string& path, ScriptedAnswer answer) {
    std::lock_guard l(impl->lock);
    impl->scripts[path].push_back(std::move(answer));
}

// Replaces the path's earlier function and takes precedence over its queued answers, which stay
// unused from then on.
void LocalServer::Answer(const std::string& path,
                         std::function<ScriptedAnswer(const RecordedRequest&)> reply) {
    std::lock_guard l(impl->lock);
    impl->replies[path] = std::move(reply);
}

void LocalServer::AnswerUnscripted(std::function<ScriptedAnswer(const RecordedRequest&)> reply) {
    std::lock_guard l(impl->lock);
    impl->unscripted = std::move(reply);
}

// Returns a copy made under the lock, so requests arriving later do not change it.
std::vector<RecordedRequest> LocalServer::Requests() const {
    std::lock_guard l(impl->lock);
    return impl->requests;
}

size_t LocalServer::RequestCount() const {
    std::lock_guard l(impl->lock);
    return impl->requests.size();
}

// Counts connections as the loop takes them up, including those that never send a request.
uint64_t LocalServer::ConnectionCount() const {
    return impl->server.accepted.load();
}

// Reads until the blank line that ends the headers. Body bytes that arrive in the same read are
// part of the result, so a later Read will not return them. On stop, error or end of stream it
// returns what has come so far.
std::string RawServer::Peer::ReadRequest() {
    std::string bytes;
    char buf[4096];
    while (bytes.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (stopping) break;
        // Short waits let the loop look at `stopping` again about every 50 ms, so a silent peer
        // cannot hold up the server's destructor.
        int ready = ::poll(&p, 1, 50);
        if (ready < 0) break;
        if (ready == 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
}

std::string RawServer::Peer::Read(size_t count) {
    std::string bytes;
    char buf[4096];
    while (bytes.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (stopping) break;
        int ready = ::poll(&p, 1, 50);
        if (ready < 0) break;
        if (ready == 0) continue;
        // Never asks for more than is still wanted, leaving later bytes for the next call: a count
        // of 5000 asks for at most 4096 and then, if those all came, 904.
        ssize_t n = ::recv(fd, buf, std::min(sizeof(buf), count - bytes.size()), 0);
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
}

// A send may take only part of the data, so it continues from `sent` until everything has been
// handed to the socket. False means that stop, an error or a hangup came first, possibly after
// part of the data went out.
bool RawServer::Peer::Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (stopping) return false;
        pollfd p{fd, POLLOUT, 0};
        int ready = ::poll(&p, 1, 50);
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP))) return false;
        if (ready == 0) continue;
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Keeps the connection open without answering. True means the full time passed with the peer still
// connected; false means it went away or the server is stopping.
bool RawServer::Peer::Hold(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[4096];
    while (std::chrono::steady_clock::now() < end) {
        if (stopping) return false;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, 20);
        if (ready < 0) return false;
        if (ready == 0) continue;
        // Whatever the peer sends is read and dropped; an end of stream means it went away.
        if (::recv(fd, buf, sizeof(buf), 0) <= 0) return false;
    }
    return true;
}

// `stopping` is read by the acceptor and the peers' threads, so it is atomic; `lock` guards
// `peers`. One `script` serves all connections and may run on several threads at once, so any
// state it captures needs its own protection.
struct RawServer::Impl {
    std::function<void(Peer&)> script;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> connections{0};
    std::thread acceptor;
    std::mutex lock;
    std::vector<std::thread> peers;

    void Accept() {
        while (!stopping) {
            pollfd p{listener, POLLIN, 0};
            // The timeout brings the loop back to `stopping` every 20 ms; a blocking accept could
            // wait forever for a client.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections;
            std::lock_guard l(lock);
            // The descriptor belongs to this thread, which closes it once the script returns, so a
            // script ends its connection by returning. Finished threads stay in the list until the
            // destructor joins them.
            peers.emplace_back([this, fd] {
                Peer peer(fd, stopping);
                script(peer);
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
            });
        }
    }
};

RawServer::RawServer(std::function<void(Peer&)> script) : impl(std::make_unique<Impl>()) {
    impl->script = std::move(script);
    impl->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for a free one, and getsockname below writes the chosen
    // number back into `addr`.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (impl->listener < 0 || ::bind(impl->listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(impl->listener, 16) != 0 ||
        ::getsockname(impl->listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // Closed by hand because the destructor does not run when a constructor throws.
        if (impl->listener >= 0) ::close(impl->listener);
        throw std::runtime_error("RawServer: cannot listen on 127.0.0.1");
    }
    impl->port = ntohs(addr.sin_port);
    // Started last, once the script, the listener and the port are in place.
    impl->acceptor = std::thread([i = impl.get()] { i->Accept(); });
}

// The order matters: the acceptor is joined first, so it no longer polls the listener when that is
// closed and adds no more threads to `peers`. A script waiting in one of Peer's calls sees the
// flag and returns; one blocked elsewhere holds the destructor until it finishes.
RawServer::~RawServer() {
    impl->stopping = true;
    impl->acceptor.join();
    ::close(impl->listener);
    std::lock_guard l(impl->lock);
    for (auto& t : impl->peers) t.join();
}

int RawServer::Port() const {
    return impl->port;
}

// The scheme changes only the text of the address: the server sends and receives plain bytes
// whatever it says.
std::string RawServer::Url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(impl->port) + path;
}

size_t RawServer::ConnectionCount() const {
    return impl->connections;
}
