// The publish/subscribe emulator for tests: started once per test program on 127.0.0.1 and a free
// port (ready when it logs "Server started"), stopped at exit. Creates topics and pull
// subscriptions through its REST API and pulls messages back. When the emulator is not installed
// Shared() throws, naming the package, so the test fails instead of passing quietly.
//
//   auto& emulator = PubSubEmulator::Shared();
//   emulator.CreateTopic("user_event");
//   std::string sub = emulator.CreateSubscription("user_event");
//   ... publish to emulator.Url() ...
//   auto messages = emulator.PullAll(sub, 3, 10000);
#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/platform/LocalServer.h"

class PubSubEmulator {
public:
    static constexpr const char* Package = "google-cloud-cli-pubsub-emulator";
    static constexpr const char* Binary =
        "/usr/lib/google-cloud-sdk/platform/pubsub-emulator/bin/cloud-pubsub-emulator";
    static constexpr const char* Project = "pelnor-api";

    struct Message {
        std::string id;
        std::map<std::string, std::string> attributes;
        std::vector<std::string> order;  // attribute keys as the service listed them
    };

    static PubSubEmulator& Shared();
    ~PubSubEmulator();

    std::string Url() const;  // http://127.0.0.1:<port>
    int Port() const { return port; }

    // Idempotent: an existing topic is fine.
    void CreateTopic(const std::string& topic);
    // A new pull subscription with a fresh name: it sees only what is published from now on.
    std::string CreateSubscription(const std::string& topic);
    // Pulls (and acknowledges) until `count` messages arrived or `timeoutMs` passed, then pulls
    // once more briefly so that extra (duplicate) messages show up too.
    std::vector<Message> PullAll(const std::string& subscription, size_t count, int timeoutMs);

    // A proxy's answer: the request passed on to the emulator and its answer handed back.
    ScriptedAnswer Forward(const RecordedRequest& request) const;

private:
    PubSubEmulator();
    pid_t pid = -1;
    int port = 0;
    int subscriptions = 0;
};
