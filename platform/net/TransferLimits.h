// Bounds of one HTTP transfer, the same for WebRequest and HttpClient. Each ends a transfer that
// passes it with an error of its own, so a misbehaving server (silent, trickling, endless) can
// neither fill memory nor hold a request for its whole time-out.
//
//   Platform::TransferLimits limits;
//   limits.maxResponseBytes = 1 << 20;     // a settings file is never larger
//   request.SetLimits(limits);
#pragma once
#include <cstdint>

namespace Platform {

struct TransferLimits {
    static constexpr int64_t DefaultMaxResponseBytes = int64_t{64} << 20;  // 64 MiB
    static constexpr int64_t DefaultConnectTimeoutMs = 30000;
    static constexpr int64_t DefaultStallTimeoutMs = 30000;
    static constexpr int64_t DefaultMinRateBytes = 1024;
    static constexpr int64_t DefaultMinRateWindowMs = 30000;
    // The header block of one answer may not grow past this (a fixed bound).
    static constexpr int64_t MaxHeaderBytes = int64_t{256} << 10;

    // The largest body taken from one answer (a redirect's body counts on its own); a declared
    // length above it fails at once, a body that grows past it stops the transfer.
    int64_t maxResponseBytes = DefaultMaxResponseBytes;
    // How long making the connection may take, TLS handshake included.
    int64_t connectTimeoutMs = DefaultConnectTimeoutMs;
    // Once connected, how long the transfer may go without a byte moving either way.
    int64_t stallTimeoutMs = DefaultStallTimeoutMs;
    // Once connected, the fewest bytes (either way, headers included) each window of
    // minRateWindowMs must move: a trickle that keeps clear of the stall bound still ends. 0
    // turns the check off.
    int64_t minRateBytes = DefaultMinRateBytes;
    int64_t minRateWindowMs = DefaultMinRateWindowMs;

    // Each value of 0 or below replaced by its default; a minimum rate of 0 or below stays off.
    TransferLimits Normalized() const {
        TransferLimits n = *this;
        if (n.maxResponseBytes <= 0) n.maxResponseBytes = DefaultMaxResponseBytes;
        if (n.connectTimeoutMs <= 0) n.connectTimeoutMs = DefaultConnectTimeoutMs;
        if (n.stallTimeoutMs <= 0) n.stallTimeoutMs = DefaultStallTimeoutMs;
        if (n.minRateBytes < 0) n.minRateBytes = 0;
        if (n.minRateWindowMs <= 0) n.minRateWindowMs = DefaultMinRateWindowMs;
        return n;
    }
};

}  // namespace Platform
