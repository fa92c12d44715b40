// One pooled road segment; returns itself to its pool once the ball is far past it.
#pragma once

#include "framework/events/subscriptions.h"
#include "framework/pool/poolable_element.h"

namespace Quarro {

class Road : public Tessel::Pool::PoolableElement {
  public:
    void Subscribe() override;
    void Unsubscribe() override;
    void OnGamePreReset();

  protected:
    void Update() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
