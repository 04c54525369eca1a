// An HTTPS server for tests, on 127.0.0.1 only and an ephemeral port, presenting a self-signed
// certificate the test makes with the openssl command. Every GET is answered with one fixed
// 200 text answer (or a redirect); the server can be held to a range of TLS versions, old ones included.
//
//   auto cert = TestCertificate::Make(host.TempDir(), "server");   // for 127.0.0.1
//   HttpsServer server(cert, "hello");
//   Platform::TlsTrust::SetCaFile(cert.certFile);
//   ... request server.Url("/ping") ...
//   EXPECT_EQ(server.RequestCount(), 1u);
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// A self-signed certificate and its key, PEM files in a folder of the test.
struct TestCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;

    // Files "<stem>.pem" and "<stem>.key" in `dir`, valid for the names in `subjectAltName`
    // (as the openssl command takes them). Throws std::runtime_error when the command fails.
    static TestCertificate Make(const std::filesystem::path& dir, const std::string& stem,
                                const std::string& subjectAltName = "IP:127.0.0.1");
};

// Protocol versions as OpenSSL numbers them (TLS1_VERSION ... TLS1_3_VERSION). A range that
// starts below 1.2 lowers the server's security level so the local OpenSSL still offers it.
struct TlsVersions {
    int min = 0;  // 0: OpenSSL's own bounds
    int max = 0;
};

class HttpsServer {
public:
    HttpsServer(const TestCertificate& certificate, const std::string& body, TlsVersions versions = {});
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    int Port() const;
    // "https://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path = "/") const;
    // Requests answered; a handshake that failed never reaches one.
    size_t RequestCount() const;
    // GETs of `path` are answered 302 to `location` instead of the fixed answer.
    void Redirect(const std::string& path, const std::string& location);
    // A header of the last request answered (names compare without case), or none.
    std::optional<std::string> LastHeader(const std::string& name) const;

    // Shakes hands with a client of OpenSSL's own that verifies the certificate and offers
    // `minVersion` to `maxVersion`; the version agreed ("TLSv1.1"), or empty when none was. Shows
    // what the server really speaks, apart from the client under test.
    std::string Handshake(int minVersion, int maxVersion) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
