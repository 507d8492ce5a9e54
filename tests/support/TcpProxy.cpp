#include "tests/support/TcpProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Copies what is waiting on `from` to `to`; false when either end is done.
bool Relay(int from, int to)
{
    char buffer[16384];
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = ::send(to, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

}  // namespace

TcpProxy::TcpProxy(int targetPort) : targetPort_(targetPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe(wake_) != 0)
        throw std::runtime_error("the proxy cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

TcpProxy::~TcpProxy()
{
    stop_ = true;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], "x", 1);
    thread_.join();
    for (const auto& [client, target] : pairs_) {
        ::close(client);
        ::close(target);
    }
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void TcpProxy::Cut()
{
    cut_ = true;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], "x", 1);
    // Done when the relay thread has closed them.
    while (cut_)
        std::this_thread::yield();
}

void TcpProxy::Run()
{
    while (!stop_) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (const auto& [client, target] : pairs_) {
            fds.push_back({client, POLLIN, 0});
            fds.push_back({target, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            char drain[16];
            [[maybe_unused]] const ssize_t n = ::read(wake_[0], drain, sizeof drain);
        }
        if (cut_) {
            for (const auto& [client, target] : pairs_) {
                ::shutdown(client, SHUT_RDWR);
                ::shutdown(target, SHUT_RDWR);
                ::close(client);
                ::close(target);
            }
            pairs_.clear();
            cut_ = false;
            continue;
        }
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            const int target = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in address = Loopback(targetPort_);
            if (client >= 0 && target >= 0
                && ::connect(target, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                pairs_.emplace_back(client, target);
                ++accepted_;
            } else {
                if (client >= 0)
                    ::close(client);
                if (target >= 0)
                    ::close(target);
            }
            continue;  // the set of sockets changed
        }
        for (size_t i = 2; i < fds.size(); i += 2) {
            auto& [client, target] = pairs_[(i - 2) / 2];
            const bool open = (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || Relay(client, target))
                && (!(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) || Relay(target, client));
            if (!open) {
                ::close(client);
                ::close(target);
                client = target = -1;
            }
        }
        std::erase_if(pairs_, [](const std::pair<int, int>& pair) { return pair.first < 0; });
    }
}
