// The chat service fake itself: a request its server is still reading when the fake goes is
// answered from live scripts (the server stops before the data its threads read).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/devtools/console/ChatServiceFake.h"
#include "tests/support/engine/TestHost.h"

namespace {

// A bare HTTP/1.1 client on one kept-alive connection, so that a request can be sent in parts.
class RawClient {
public:
    explicit RawClient(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        timeval wait{10, 0};
        if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    }
    ~RawClient() {
        if (fd >= 0) close(fd);
    }
    static std::string Post(const std::string& path, const std::string& body, bool last) {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
               "Content-Type: application/x-www-form-urlencoded\r\n" +
               "Content-Length: " + std::to_string(body.size()) + "\r\n" +
               (last ? "Connection: close\r\n" : "") + "\r\n" + body;
    }
    bool Send(const std::string& bytes) const {
        return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // One whole answer: its head, then as many body bytes as it announces.
    std::string ReadAnswer() {
        while (true) {
            const size_t end = pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t length = 0;
                const size_t at = pending.find("Content-Length: ");
                if (at != std::string::npos && at < end) length = std::stoul(pending.substr(at + 16));
                if (pending.size() >= end + 4 + length) {
                    std::string answer = pending.substr(0, end + 4 + length);
                    pending.erase(0, answer.size());
                    return answer;
                }
            }
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) return pending;
            pending.append(buffer, static_cast<size_t>(n));
        }
    }

    bool connected = false;

private:
    int fd = -1;
    std::string pending;
};

TEST(ChatServiceFake, ARequestInFlightWhenTheFakeGoesIsAnsweredFromLiveScripts) {
    TestHost host;
    auto fake = std::make_unique<ChatServiceFake>(host.TempDir() / "resources");
    fake->Script("users.list", ChatServiceFake::Error("ratelimited"));
    RawClient client(fake->server.Port());
    ASSERT_TRUE(client.connected);
    const std::string body = "token=" + ChatServiceFake::Token;
    // A first whole request shows the connection is taken by a server thread.
    ASSERT_TRUE(client.Send(RawClient::Post("/api/users.list", body, false)));
    EXPECT_NE(client.ReadAnswer().find("ratelimited"), std::string::npos);
    // The second stops short of its last bytes: the server thread waits for them.
    const std::string second = RawClient::Post("/api/users.list", body, true);
    ASSERT_TRUE(client.Send(second.substr(0, second.size() - 4)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string answer;
    std::thread rest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.Send(second.substr(second.size() - 4));
        answer = client.ReadAnswer();
    });
    fake.reset();  // ends once the server has answered that request
    rest.join();
    EXPECT_NE(answer.find("ratelimited"), std::string::npos) << answer;
}

}  // namespace
