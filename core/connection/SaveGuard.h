#pragma once

#include <functional>

class IConnectionSession;
class TIBTransaction;

// How a guard ends its transaction: keeping it open (the session a form works in) or ending it (a
// transaction started for this one piece of work, such as a session of its own).
enum class TSaveEnd { Retaining, Ending };

// How every form and dialog saves on the session it works in: write (apply the modules' changes),
// then commit retaining; on any error roll back retaining and pass the error on. A guard left
// without Commit rolls back retaining when it goes, so an early return or an exception between
// the writes and the commit leaves the database as it was.
//
//   TSaveGuard guard(*Connection->IBTransaction1);
//   modulo->Save();
//   guard.Commit();
//
// or, in one call: TSaveGuard::Run(transaction, [&] { modulo->Save(); });
//
// Work done in a session of its own ends it: TSaveGuard guard(*session) commits or rolls back
// without retaining.
class TSaveGuard {
public:
    explicit TSaveGuard(TIBTransaction& transaction, TSaveEnd end = TSaveEnd::Retaining);
    // The session's transaction, ended.
    explicit TSaveGuard(IConnectionSession& session);
    ~TSaveGuard();
    TSaveGuard(const TSaveGuard&) = delete;
    TSaveGuard& operator=(const TSaveGuard&) = delete;

    // Commit; a failing commit rolls back and raises its error.
    void Commit();
    // Roll back now (the guard is then done).
    void Rollback();
    bool Done() const { return done_; }

    // Runs the writes and commits them; any error rolls back retaining and is raised again.
    static void Run(TIBTransaction& transaction, const std::function<void()>& writes,
                    TSaveEnd end = TSaveEnd::Retaining);

private:
    void RollbackQuietly();

    void RollbackNow();

    TIBTransaction& transaction_;
    TSaveEnd end_;
    bool done_ = false;
};
