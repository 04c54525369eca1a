/*
 * Ties the main-thread queue to the thread that builds the host and clears it at both ends of the
 * host's life, so work queued in one test does not run in the next. In between, RunFrames drains
 * it on demand, and exceptions handed to the error hook go to stderr.
 */
#include "tests/support/platform/PlatformTestHost.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "platform/core/MainThread.h"
#include "platform/core/Secrets.h"
#include "platform/device/Device.h"

PlatformTestHost::PlatformTestHost() {
    Platform::MainThread::SetCurrentAsMain();
    Platform::MainThread::Clear();
    Platform::MainThread::SetErrorHook([](std::exception_ptr error) {
        try {
            // An exception_ptr cannot be read directly, so it is rethrown to reach what(); the
            // second catch takes types outside std::exception.
            std::rethrow_exception(std::move(error));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "main-thread work failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "main-thread work failed\n");
        }
    });
}

PlatformTestHost::~PlatformTestHost() {
    Platform::MainThread::SetErrorHook({});
    ResetPlatformDoors();
}

void PlatformTestHost::RunFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) Platform::MainThread::Drain();
}

void PlatformTestHost::ResetPlatformDoors() {
    Platform::Device::ResetForTests();
    Platform::Secrets::ClearOverrides();
    Platform::MainThread::Clear();
}
