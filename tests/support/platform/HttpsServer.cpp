/*
 * Runs a small TLS server on a loopback port, with a certificate generated through the shell, and
 * offers a separate OpenSSL client to probe it. The constructor sets up TLS, registers the one GET
 * handler, binds, and then starts a listening thread that the destructor stops and joins. The
 * handler runs on the library's threads, so the redirects and last headers it shares with the
 * caller sit behind a mutex, and the request count is atomic.
 */
#include "tests/support/platform/HttpsServer.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Quotes for a POSIX shell: a single quote cannot be escaped inside single quotes, so it closes
// them, adds an escaped quote and reopens them. For example, it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

TestCertificate TestCertificate::Make(const std::filesystem::path& dir, const std::string& stem,
                                      const std::string& subjectAltName) {
    TestCertificate c{dir / (stem + ".pem"), dir / (stem + ".key")};
    // The key is written without a passphrase (-nodes), so nothing prompts for one when the server
    // loads it.
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj " + Quoted("/CN=" + stem) + " -addext " +
        Quoted("subjectAltName=" + subjectAltName) + " -keyout " + Quoted(c.keyFile.string()) + " -out " +
        Quoted(c.certFile.string()) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(c.certFile)) {
        throw std::runtime_error("TestCertificate: the openssl command failed: " + command);
    }
    return c;
}

// `lock` guards `redirects` and `lastHeaders`. `cert` is kept because Handshake loads it again as
// its trust anchor.
struct HttpsServer::Impl {
    std::string cert;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    std::atomic<size_t> requests{0};
    mutable std::mutex lock;
    std::map<std::string, std::string> redirects;
    httplib::Headers lastHeaders;
};

HttpsServer::HttpsServer(const TestCertificate& certificate, const std::string& body, TlsVersions versions)
    : impl(std::make_unique<Impl>()) {
    auto* i = impl.get();
    i->cert = certificate.certFile.string();
    const std::string key = certificate.keyFile.string();
    // The library runs this callback inside the SSLServer constructor, so capturing the locals by
    // reference is enough. Returning false leaves the server invalid, which the check below turns
    // into an exception.
    i->server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& ctx) {
        if (versions.min != 0 && versions.min < TLS1_2_VERSION) SSL_CTX_set_security_level(&ctx, 0);
        if (versions.min != 0) SSL_CTX_set_min_proto_version(&ctx, versions.min);
        if (versions.max != 0) SSL_CTX_set_max_proto_version(&ctx, versions.max);
        return SSL_CTX_use_certificate_chain_file(&ctx, i->cert.c_str()) == 1 &&
               SSL_CTX_use_PrivateKey_file(&ctx, key.c_str(), SSL_FILETYPE_PEM) == 1;
    });
    if (!i->server->is_valid()) throw std::runtime_error("HttpsServer: cannot use the certificate");
    // One request a connection: a kept connection would hold the server's stop for seconds.
    i->server->set_keep_alive_max_count(1);
    // The handler outlives this constructor, so it takes `body` by copy and the heap-allocated
    // Impl by pointer.
    i->server->Get(".*", [i, body](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard l(i->lock);
            i->lastHeaders = req.headers;
            if (auto r = i->redirects.find(req.path); r != i->redirects.end()) {
                res.status = 302;
                res.set_header("Location", r->second);
            } else {
                res.set_content(body, "text/plain");
            }
        }
        // Counted before the library writes the answer, so a client that has received it finds its
        // request included.
        ++i->requests;
    });
    i->port = i->server->bind_to_any_port("127.0.0.1");
    if (i->port <= 0) throw std::runtime_error("HttpsServer: cannot bind 127.0.0.1");
    // The port is already bound here. The constructor then waits for the loop to run, because a
    // stop sent earlier would have no effect and the destructor's join would hang.
    i->thread = std::thread([i] { i->server->listen_after_bind(); });
    while (!i->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsServer::~HttpsServer() {
    impl->server->stop();
    impl->thread.join();
}

int HttpsServer::Port() const {
    return impl->port;
}

std::string HttpsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(impl->port) + path;
}

size_t HttpsServer::RequestCount() const {
    return impl->requests;
}

// Matched against the path without its query, so "/a" also redirects "/a?x=1". A second call for
// the same path replaces the first.
void HttpsServer::Redirect(const std::string& path, const std::string& location) {
    std::lock_guard l(impl->lock);
    impl->redirects[path] = location;
}

std::optional<std::string> HttpsServer::LastHeader(const std::string& name) const {
    std::lock_guard l(impl->lock);
    auto it = impl->lastHeaders.find(name);  // the library's header map ignores case
    if (it == impl->lastHeaders.end()) return std::nullopt;
    return it->second;
}

std::string HttpsServer::Handshake(int minVersion, int maxVersion) const {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) return {};
    SSL_CTX_set_security_level(ctx, 0);
    SSL_CTX_set_min_proto_version(ctx, minVersion);
    SSL_CTX_set_max_proto_version(ctx, maxVersion);
    // The server's own certificate is the one trust anchor loaded below, so a self-signed
    // certificate can pass verification.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    std::string version;
    if (SSL_CTX_load_verify_locations(ctx, impl->cert.c_str(), nullptr) == 1) {
        BIO* bio = BIO_new_ssl_connect(ctx);
        SSL* ssl = nullptr;
        BIO_get_ssl(bio, &ssl);
        const std::string where = "127.0.0.1:" + std::to_string(impl->port);
        BIO_set_conn_hostname(bio, where.c_str());
        // Makes verification also require this address in the certificate; one made for other
        // names gives an empty result.
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
        if (BIO_do_connect(bio) == 1 && BIO_do_handshake(bio) == 1) version = SSL_get_version(ssl);
        // Frees the whole chain, `ssl` included, which BIO_get_ssl only lent. The version has been
        // copied into a string by then.
        BIO_free_all(bio);
    }
    SSL_CTX_free(ctx);
    return version;
}
