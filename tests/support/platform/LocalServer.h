// An HTTP server for tests, on 127.0.0.1 only and an ephemeral port: it records every request
// (method, path, query, headers, form fields and parts in order, body) and answers from a
// script (status, headers, body, a delay, or a dropped connection).
//
//   LocalServer server;
//   server.Answer("/config.json", ScriptedAnswer::Status(304).WithHeader("ETag", "W/\"v2\""));
//   server.Answer("/slow", ScriptedAnswer::Ok("late").WithDelay(3000));
//   server.Answer("/gone", ScriptedAnswer::Dropped());
//   ... request server.Url("/config.json") ...
//   EXPECT_EQ(server.Requests().at(0).Header("If-None-Match"), "\"v1\"");
//
// A path without a script answers 404. Safe to use from any thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RecordedPart {
    std::string name;
    std::string fileName;  // empty for a plain field
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;                                          // without the query
    std::string query;                                         // the text after '?', still encoded
    std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
    std::string body;  // empty for multipart bodies, whose content is in `parts`
    // URL-encoded fields, or the plain fields of a multipart body, in the order sent.
    std::vector<std::pair<std::string, std::string>> form;
    std::vector<RecordedPart> parts;  // every part of a multipart body, in order
    uint64_t connection = 0;          // which accepted connection carried it (1, 2, ...)

    // The first value of a header (names compare without case), or none.
    std::optional<std::string> Header(const std::string& name) const;
    size_t HeaderCount(const std::string& name) const;
};

struct ScriptedAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "text/plain";
    int delayMs = 0;    // waits this long before answering (cut short when the server stops)
    bool drop = false;  // closes the connection without sending anything
    // A body made as it is sent, in place of `body`: `generatedLength` bytes, each piece asked of
    // `generate` with its offset and the most it may give; with a length of 0, sent in chunks
    // until `generate` gives nothing. A large answer then costs the test process no copy of its own.
    size_t generatedLength = 0;
    std::function<std::string(size_t offset, size_t most)> generate;

    static ScriptedAnswer Status(int status, std::string body = "") {
        ScriptedAnswer a;
        a.status = status;
        a.body = std::move(body);
        return a;
    }
    static ScriptedAnswer Ok(std::string body = "") { return Status(200, std::move(body)); }
    static ScriptedAnswer Generated(size_t length, std::function<std::string(size_t, size_t)> generate) {
        ScriptedAnswer a;
        a.generatedLength = length;
        a.generate = std::move(generate);
        return a;
    }
    static ScriptedAnswer Dropped() {
        ScriptedAnswer a;
        a.drop = true;
        return a;
    }
    ScriptedAnswer& WithHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ScriptedAnswer& WithContentType(std::string type) {
        contentType = std::move(type);
        return *this;
    }
    ScriptedAnswer& WithDelay(int ms) {
        delayMs = ms;
        return *this;
    }
};

class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path = "/") const;

    // Queues an answer for a path (any method). Answers are used in order; the last one keeps
    // answering.
    void Answer(const std::string& path, ScriptedAnswer answer);
    // Answers a path by calling `reply` with each request.
    void Answer(const std::string& path, std::function<ScriptedAnswer(const RecordedRequest&)> reply);
    // Answers every path that has no script of its own (in place of the 404).
    void AnswerUnscripted(std::function<ScriptedAnswer(const RecordedRequest&)> reply);

    std::vector<RecordedRequest> Requests() const;
    size_t RequestCount() const;
    uint64_t ConnectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// A bare TCP server on 127.0.0.1 for answers no well-behaved server gives: a header block cut
// off, a body that trickles or never ends, a handshake that never comes. Each accepted
// connection runs `script` on a thread of its own; the connection closes when the script
// returns.
//
//   RawServer server([](RawServer::Peer& peer) {
//       peer.ReadRequest();
//       peer.Send("HTTP/1.1 200 OK\r\nContent-Le");   // and close
//   });
//   ... request server.Url("/x") ...
class RawServer {
public:
    class Peer {
    public:
        // Reads up to the end of the request's header block (or until the peer closes or the
        // server stops); the bytes read, empty when none came.
        std::string ReadRequest();
        // Reads until `count` more bytes came (or the peer closes or the server stops): a body
        // after the header block. The bytes read.
        std::string Read(size_t count);
        // False once the peer is gone or the server stops.
        bool Send(const std::string& bytes);
        // Waits up to `ms` (cut short when the peer closes or the server stops); false when it
        // was cut short.
        bool Hold(int ms);

    private:
        friend class RawServer;
        Peer(int fd, const std::atomic<bool>& stopping) : fd(fd), stopping(stopping) {}
        int fd;
        const std::atomic<bool>& stopping;
    };

    explicit RawServer(std::function<void(Peer&)> script);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" followed by the path; `scheme` "https" for a TLS client.
    std::string Url(const std::string& path = "/", const std::string& scheme = "http") const;
    size_t ConnectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
