// One player action's writes as a unit: they commit together on Commit, and are dropped when the
// scope ends without it (a failure on the way).
//
//   host::StoreTransaction completion(host::Prefs::Get());
//   ... several SetInt / SetString ...
//   completion.Commit();
#pragma once

#include "host/store/key_value_store.h"

namespace host {

class StoreTransaction {
  public:
    explicit StoreTransaction(KeyValueStore& store) : store_(store) { store_.BeginTransaction(); }
    ~StoreTransaction() {
        if (!finished_) store_.RollbackTransaction();
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    void Commit() {
        if (finished_) return;
        finished_ = true;
        store_.CommitTransaction();
    }

  private:
    KeyValueStore& store_;
    bool finished_ = false;
};

}  // namespace host
