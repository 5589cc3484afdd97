// A pool of database connections, one borrowed per call and given back when the call is done; the
// SQLite and the PostgreSQL stores share it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zintaro::server {

template <class Connection>
class ConnectionPool {
public:
    struct Returner {
        ConnectionPool* pool;
        void operator()(Connection* connection) const { pool->giveBack(connection); }
    };
    using Borrowed = std::unique_ptr<Connection, Returner>;

    // `open` makes a new connection when none is idle; `reusable` says whether one given back may be
    // lent again (a connection that broke is dropped with every idle one, and the next borrow opens
    // another).
    explicit ConnectionPool(std::function<std::unique_ptr<Connection>()> open,
                            std::function<bool(const Connection&)> reusable = {})
        : open_(std::move(open)), reusable_(std::move(reusable)) {}

    void add(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    Borrowed borrow() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                Connection* c = idle_.back().release();
                idle_.pop_back();
                return Borrowed(c, Returner{this});
            }
        }
        return Borrowed(open_().release(), Returner{this});
    }

private:
    void giveBack(Connection* connection) {
        std::unique_ptr<Connection> owned(connection);
        std::lock_guard lock(mutex_);
        if (reusable_ && !reusable_(*owned)) {
            // The database went away or was restarted: the idle ones are as broken as this one, and each
            // would fail one more call before it is dropped.
            idle_.clear();
            return;
        }
        idle_.push_back(std::move(owned));
    }

    std::function<std::unique_ptr<Connection>()> open_;
    std::function<bool(const Connection&)> reusable_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace zintaro::server
