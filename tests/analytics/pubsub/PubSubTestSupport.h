// What the publisher's tests share: a service-account key made with the openssl command, the
// publisher's settings written for a test host, a token endpoint of the test's own that checks the
// grant and the signed token, and a loop that runs frames until a condition holds.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "analytics/pubsub/PubSubWrapper.h"
#include "platform/core/Secrets.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Pkcs12Key.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/LocalServer.h"

namespace PubSubTest {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// A fresh RSA key with its self-signed certificate, packed as PKCS#12 with `password`.
struct TestKey {
    std::filesystem::path dir;
    std::filesystem::path p12, certificate;
    std::string password = "qwertyuiop";
    // `make` false: the key an earlier TestKey made in that folder.
    explicit TestKey(const std::filesystem::path& folder, bool make = true) : dir(folder / "key") {
        p12 = dir / "service.p12";
        certificate = dir / "cert.pem";
        if (!make) return;
        std::filesystem::create_directories(dir);
        const std::string d = dir.string();
        EXPECT_EQ(Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=events -keyout " + d +
                      "/key.pem -out " + certificate.string()),
                  0)
            << "openssl req failed (is the openssl command installed?)";
        EXPECT_EQ(Run("openssl pkcs12 -export -inkey " + d + "/key.pem -in " + certificate.string() +
                      " -out " + p12.string() + " -passout pass:" + password),
                  0);
    }
    Platform::Pkcs12Key Load() const {
        std::string bytes = ReadFile(p12);
        return Platform::Pkcs12Key::Load(std::vector<uint8_t>(bytes.begin(), bytes.end()), password);
    }
    // Whether the certificate's public key verifies `signature` over `data` (the openssl command).
    bool Verifies(const std::string& data, const std::string& signature) const {
        std::ofstream(dir / "data.bin", std::ios::binary) << data;
        std::ofstream(dir / "sig.bin", std::ios::binary) << signature;
        const std::string d = dir.string();
        if (Run("openssl x509 -in " + certificate.string() + " -pubkey -noout -out " + d + "/pub.pem") != 0)
            return false;
        return Run("openssl dgst -sha256 -verify " + d + "/pub.pem -signature " + d + "/sig.bin " + d +
                   "/data.bin") == 0;
    }
};

inline std::string FromBase64Url(std::string text) {
    for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (text.size() % 4) text += '=';
    auto bytes = Platform::Base64::Decode(text);
    return {bytes.begin(), bytes.end()};
}

struct Jwt {
    std::string header, claims, signature, signedPart;
    static Jwt Split(const std::string& token) {
        Jwt j;
        const size_t a = token.find('.'), b = token.find('.', a + 1);
        j.header = FromBase64Url(token.substr(0, a));
        j.claims = FromBase64Url(token.substr(a + 1, b - a - 1));
        j.signature = FromBase64Url(token.substr(b + 1));
        j.signedPart = token.substr(0, b);
        return j;
    }
};

inline void WriteResource(const TestHost& host, const std::string& path, const std::string& text) {
    auto file = host.TempDir() / "resources" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

inline const char* Account = "events@pelnor-api.test";
inline const char* Scope = "http://127.0.0.1/auth/pubsub";

// The publisher's settings asset for `host`, and the key and password through the secrets.
inline void Configure(const TestHost& host, const TestKey& key, const std::string& publishUrl,
                      const std::string& tokenUrl, int timeoutMs = 4000) {
    WriteResource(host, "Analytics/PubSubSettings.json",
                  std::string(R"({"serviceAccountEmail": ")") + Account + R"(", "pubSubEndpoint": ")" +
                      publishUrl + R"(", "tokenEndpoint": ")" + tokenUrl + R"(", "tokenScope": ")" + Scope +
                      R"(", "requestTimeoutMs": )" + std::to_string(timeoutMs) +
                      R"(, "retryDelayMs": 200, "maxRetryDelayMs": 1000})");
    Platform::Secrets::Override("PubSubSettings", "keyFile", key.p12.string());
    Platform::Secrets::Override("PubSubSettings", "keyFilePassword", key.password);
}

// Runs frames (in real time, for the network) until `done` or `timeoutMs`; true when done.
template <class F>
bool RunUntil(TestHost& host, F done, int timeoutMs = 15000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A token endpoint that checks the grant type and the signed token, and hands out "tok-1",
// "tok-2", ... (or the answer `override` gives, when it gives one).
struct TokenEndpoint {
    LocalServer server;
    std::atomic<int> issued{0};
    std::atomic<int> refusals{0};  // answer the next ones with 500
    std::atomic<int> stalls{0};    // hold the next ones for 8 s
    std::mutex lock;
    std::vector<std::string> assertions;
    std::string lastToken;

    explicit TokenEndpoint(const TestKey& key) {
        server.Answer("/oauth2/v4/token", [this, &key](const RecordedRequest& r) {
            std::string grant, assertion;
            for (const auto& [k, v] : r.form) {
                if (k == "grant_type") grant = v;
                if (k == "assertion") assertion = v;
            }
            if (stalls > 0) {
                --stalls;
                return ScriptedAnswer::Ok("{}").WithDelay(8000);
            }
            if (refusals > 0) {
                --refusals;
                return ScriptedAnswer::Status(500, R"({"error":"busy"})");
            }
            if (grant != "urn:ietf:params:oauth:grant-type:jwt-bearer")
                return ScriptedAnswer::Status(400, R"({"error":"unsupported_grant_type"})");
            Jwt jwt = Jwt::Split(assertion);
            auto signer = key.Load();
            const auto& s = jwt.signature;
            if (!signer.VerifySha256(
                    std::span(reinterpret_cast<const uint8_t*>(jwt.signedPart.data()), jwt.signedPart.size()),
                    std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size())))
                return ScriptedAnswer::Status(400, R"({"error":"invalid_grant"})");
            std::lock_guard l(lock);
            assertions.push_back(assertion);
            lastToken = "tok-" + std::to_string(++issued);
            return ScriptedAnswer::Ok(R"({"access_token":")" + lastToken + R"(","expires_in":3599})")
                .WithContentType("application/json");
        });
    }
    std::string Url() const { return server.Url("/oauth2/v4/token"); }
    std::string LastToken() {
        std::lock_guard l(lock);
        return lastToken;
    }
};

}  // namespace PubSubTest
