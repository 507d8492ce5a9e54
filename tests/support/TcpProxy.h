#pragma once

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

// A TCP relay on 127.0.0.1 to a local port, on a thread of its own, for the network failing under
// a client: every connection made to Port() is carried to the target, and Cut() breaks the ones
// open now (both ends closed at once, as a cable pulled out); later connections are carried again.
class TcpProxy {
public:
    explicit TcpProxy(int targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    int Port() const { return port_; }
    void Cut();
    // Connections carried so far, cut ones included.
    int Accepted() const { return accepted_; }

private:
    void Run();

    int targetPort_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::atomic<int> accepted_{0};
    std::vector<std::pair<int, int>> pairs_;  // client socket, target socket
    std::thread thread_;
};
