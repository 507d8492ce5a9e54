#pragma once

#include <functional>

class TIBTransaction;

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
class TSaveGuard {
public:
    explicit TSaveGuard(TIBTransaction& transaction);
    ~TSaveGuard();
    TSaveGuard(const TSaveGuard&) = delete;
    TSaveGuard& operator=(const TSaveGuard&) = delete;

    // Commit retaining; a failing commit rolls back retaining and raises its error.
    void Commit();
    // Roll back retaining now (the guard is then done).
    void Rollback();
    bool Done() const { return done_; }

    // Runs the writes and commits them; any error rolls back retaining and is raised again.
    static void Run(TIBTransaction& transaction, const std::function<void()>& writes);

private:
    void RollbackQuietly();

    TIBTransaction& transaction_;
    bool done_ = false;
};
