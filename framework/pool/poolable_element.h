// Base of everything a pool lends out, with the four hooks the pool runs on retrieval and return.
#pragma once

#include "framework/core/base.h"

namespace Tessel::Pool {

class PoolableElement : public Core::Base {
  public:
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    virtual void OnRetrieved() {}
    virtual void OnReturned() {}

  private:
    friend class PoolsManager;
    bool waiting_ = false;  // listed among its pool's waiting elements
};

}  // namespace Tessel::Pool
