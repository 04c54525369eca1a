/*
 * Runs the Pub/Sub emulator as a child process and talks to it over HTTP on a loopback port. The
 * first Shared() call picks a port, spawns the program, reads its output through a pipe until it
 * reports being up, and creates two topics; that one instance then serves later calls until static
 * destruction kills the process group. A subscription sees only messages published after it was
 * made, so CreateSubscription has to come before publishing and PullAll after it.
 */
#include "tests/support/platform/PubSubEmulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Binding to port 0 makes the kernel choose an unused port, which getsockname reads back in
// network byte order. The socket is closed before returning so that the emulator can bind the same
// number itself.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port for the Pub/Sub emulator");
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Destroyed at normal program exit, which stops the emulator. If the constructor throws, this
// stays empty and the next Shared() call tries again.
std::unique_ptr<PubSubEmulator> instance;

}  // namespace

PubSubEmulator& PubSubEmulator::Shared() {
    if (!instance) instance.reset(new PubSubEmulator());
    return *instance;
}

PubSubEmulator::PubSubEmulator() {
    if (!std::filesystem::exists(Binary))
        throw std::runtime_error(std::string("The Pub/Sub emulator is missing: install the Debian package ") +
                                 Package + " (scripts/install-deps.sh), expected at " + Binary);
    port = FreePort();
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go into the one pipe, so the start-up line is found whichever stream
    // carries it, and errors land in the same log.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that stopping it also stops the Java process it runs.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const std::string portArg = "--port=" + std::to_string(port);
    const char* argv[] = {Binary, "--host=127.0.0.1", portArg.c_str(), nullptr};
    const int rc = posix_spawn(&pid, Binary, &actions, &attributes, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    // posix_spawn returns the error number itself rather than setting errno, so zero is the only
    // success.
    if (rc != 0) {
        ::close(out[0]);
        throw std::runtime_error("could not start the Pub/Sub emulator (" + std::string(Package) + ")");
    }
    std::string log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // A quiet half second only leads back to the deadline check, so a silent emulator cannot
        // block the wait much past 90 seconds.
        if (::poll(&p, 1, 500) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // End of file means no process holds the write end any more, so waiting longer would bring
        // nothing.
        if (n <= 0) break;
        log.append(buffer, static_cast<size_t>(n));
        // The whole log is searched, not just the latest piece, because one read may end in
        // "Server sta" and the next begin with "rted".
        started = log.find("Server started") != std::string::npos;
    }
    // A constructor that throws gets no destructor call, so the pipe and the process group are
    // cleaned up here by hand.
    if (!started) {
        ::close(out[0]);
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        throw std::runtime_error("the Pub/Sub emulator did not start: " + log.substr(0, 2000));
    }
    // Keep draining its output so that it never blocks on a full pipe.
    std::thread([fd = out[0]] {
        // Holds only a copied descriptor and nothing of the object, so it can run detached; read
        // stops returning data once the emulator's processes have closed their ends.
        char buffer[4096];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
    }).detach();
    CreateTopic("user_event");
    CreateTopic("user_property");
}

PubSubEmulator::~PubSubEmulator() {
    // The negative pid in kill addresses the whole process group, whose id equals the child's pid
    // because it was spawned with group 0. waitpid then reaps the child so that no zombie stays
    // behind.
    if (pid > 0) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

std::string PubSubEmulator::Url() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

void PubSubEmulator::CreateTopic(const std::string& topic) {
    // Just after start-up, and on a busy machine, the first requests may not be served yet.
    std::string failure;
    // When requests fail at once, the 40 attempts with their half-second pauses last about 20
    // seconds; only the last failure is reported.
    for (int attempt = 0; attempt < 40; ++attempt) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(20, 0);
        auto r =
            client.Put("/v1/projects/" + std::string(Project) + "/topics/" + topic, "{}", "application/json");
        // 409 means the topic already exists, which counts as success.
        if (r && (r->status == 200 || r->status == 409)) return;
        failure = r ? "status " + std::to_string(r->status) + " " + r->body : httplib::to_string(r.error());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    throw std::runtime_error("creating the topic " + topic + " failed: " + failure);
}

std::string PubSubEmulator::CreateSubscription(const std::string& topic) {
    // The counter is shared by all topics: "user_event-sub-1" may be followed by
    // "user_property-sub-2".
    std::string name = topic + "-sub-" + std::to_string(++subscriptions);
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(20, 0);
    nlohmann::json body = {{"topic", "projects/" + std::string(Project) + "/topics/" + topic},
                           {"ackDeadlineSeconds", 60}};
    auto r = client.Put("/v1/projects/" + std::string(Project) + "/subscriptions/" + name, body.dump(),
                        "application/json");
    if (!r || r->status != 200) throw std::runtime_error("creating the subscription " + name + " failed");
    return name;
}

std::vector<PubSubEmulator::Message> PubSubEmulator::PullAll(const std::string& subscription, size_t count,
                                                             int timeoutMs) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    std::vector<Message> messages;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool extra = false;
    for (;;) {
        // With count 3, a pull that brings the third message makes this true on the next pass;
        // that pass sets extra and pulls once more, and the pass after it leaves. The deadline
        // applies only while messages are lacking, so the additional pull happens even when time
        // has just run out. On a timeout the shorter list is returned without an error, and the
        // caller has to check its size.
        const bool done = messages.size() >= count;
        if (done && extra) break;
        if (!done && std::chrono::steady_clock::now() >= deadline) break;
        if (done) extra = true;
        nlohmann::json request = {{"maxMessages", 1000}, {"returnImmediately", true}};
        auto r =
            client.Post("/v1/projects/" + std::string(Project) + "/subscriptions/" + subscription + ":pull",
                        request.dump(), "application/json");
        if (!r || r->status != 200) throw std::runtime_error("pulling from " + subscription + " failed");
        // ordered_json keeps object keys as they came in the text; the plain json type would sort
        // them and Message::order would lose its meaning.
        auto answer = nlohmann::ordered_json::parse(r->body);
        nlohmann::json ack = {{"ackIds", nlohmann::json::array()}};
        if (answer.contains("receivedMessages"))
            for (const auto& received : answer["receivedMessages"]) {
                Message m;
                m.id = received["message"].value("messageId", "");
                if (received["message"].contains("attributes"))
                    for (const auto& [k, v] : received["message"]["attributes"].items()) {
                        m.attributes[k] = v.get<std::string>();
                        m.order.push_back(k);
                    }
                messages.push_back(std::move(m));
                ack["ackIds"].push_back(received["ackId"].get<std::string>());
            }
        // Acknowledged messages are not delivered again after the 60-second ack deadline, so a
        // repeat in a later pull is not caused by this reader's delay.
        if (!ack["ackIds"].empty())
            client.Post(
                "/v1/projects/" + std::string(Project) + "/subscriptions/" + subscription + ":acknowledge",
                ack.dump(), "application/json");
        std::this_thread::sleep_for(std::chrono::milliseconds(done ? 500 : 100));
    }
    return messages;
}

// Sends a POST whatever the recorded method was, and passes on only the Authorization header. The
// query is still encoded as received, so it is appended unchanged.
ScriptedAnswer PubSubEmulator::Forward(const RecordedRequest& request) const {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    httplib::Headers headers;
    if (auto auth = request.Header("Authorization")) headers.emplace("Authorization", *auth);
    std::string target = request.path + (request.query.empty() ? "" : "?" + request.query);
    auto r = client.Post(target, headers, request.body, "application/json");
    // Without an answer from the emulator the caller's connection is closed too, so its client
    // sees a network failure rather than an invented status.
    if (!r) return ScriptedAnswer::Dropped();
    return ScriptedAnswer::Status(r->status, r->body).WithContentType("application/json");
}
