// The host's file system with failures the host cannot make on demand: it
// is put in use while it lives, and the next call of a kind, after `skip`
// more that succeed, fails with a host error (an errno value), which the
// DOS file services map as a real failure. A failing close still releases
// the handle.
#pragma once

#include <optional>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_host.h"

namespace klordeck::testing_support {

enum class HostCall { open, create, read, write, truncate, close, remove, list, current_directory, keep };

class FailingFileHost final : public platform::FileHost {
public:
    FailingFileHost() { platform::use_file_host(*this); }
    ~FailingFileHost() override { platform::use_file_host(real_); }
    FailingFileHost(const FailingFileHost&) = delete;
    FailingFileHost& operator=(const FailingFileHost&) = delete;

    void fail(HostCall call, int host_error, int skip = 0) { failures_.push_back({call, host_error, skip}); }
    void clear() { failures_.clear(); }

    std::optional<platform::HostName> current_directory() override {
        if (failing(HostCall::current_directory)) return std::nullopt;
        return real_.current_directory();
    }
    platform::HostOpened open_existing(const platform::HostName& name, bool for_writing) override {
        if (const auto error = failing(HostCall::open)) return {*error};
        return real_.open_existing(name, for_writing);
    }
    platform::HostOpened create_file(const platform::HostName& name) override {
        if (const auto error = failing(HostCall::create)) return {*error};
        return real_.create_file(name);
    }
    platform::HostTransfer read(platform::FileHandle handle, unsigned char* buffer, std::size_t size) override {
        if (const auto error = failing(HostCall::read)) return {*error};
        return real_.read(handle, buffer, size);
    }
    platform::HostTransfer write(platform::FileHandle handle, const unsigned char* bytes, std::size_t size) override {
        if (const auto error = failing(HostCall::write)) return {*error};
        return real_.write(handle, bytes, size);
    }
    int truncate_here(platform::FileHandle handle) override {
        if (const auto error = failing(HostCall::truncate)) return *error;
        return real_.truncate_here(handle);
    }
    int close(platform::FileHandle handle) override {
        const std::optional<int> error = failing(HostCall::close);
        const int closed = real_.close(handle);
        return error.value_or(closed);
    }
    platform::HostKept keep_new_version(platform::FileHandle handle) override {
        if (const auto error = failing(HostCall::keep)) return {*error, false};
        return real_.keep_new_version(handle);
    }
    void drop_new_versions() override { real_.drop_new_versions(); }
    int remove(const platform::HostName& name) override {
        if (const auto error = failing(HostCall::remove)) return *error;
        return real_.remove(name);
    }
    platform::HostFolder normal_files_in(const platform::HostName& folder) override {
        if (const auto error = failing(HostCall::list)) return {*error, {}};
        return real_.normal_files_in(folder);
    }

private:
    struct Failure {
        HostCall call;
        int host_error;
        int skip;
    };

    // The host error this call fails with, if one is due.
    std::optional<int> failing(HostCall call) {
        for (auto it = failures_.begin(); it != failures_.end(); ++it) {
            if (it->call != call) continue;
            if (it->skip > 0) {
                --it->skip;
                return std::nullopt;
            }
            const int host_error = it->host_error;
            failures_.erase(it);
            return host_error;
        }
        return std::nullopt;
    }

    platform::FileHost& real_ = platform::host_file_system();
    std::vector<Failure> failures_;
};

}  // namespace klordeck::testing_support
