// Marks a walk or a stage of the engine as running, so that what must not happen meanwhile (re-entering
// it, changing the list it walks) stops the process with a message that names the fix, instead of
// corrupting the walk. The checks stay on in every build: they guard against memory errors.
#pragma once

namespace host {

class BusyFlag {
  public:
    // Busy while it lives; `what` names the walk in messages.
    class Scope {
      public:
        Scope(BusyFlag& flag, const char* what) : flag_(flag), previous_(flag.what_) { flag.what_ = what; }
        ~Scope() { flag_.what_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        BusyFlag& flag_;
        const char* previous_;
    };

    bool Busy() const { return what_ != nullptr; }
    const char* What() const { return what_; }
    // Stops with "<operation>: <what> is running; <fix>" when busy.
    void Check(const char* operation, const char* fix) const {
        if (what_ != nullptr) [[unlikely]]
            Fail(operation, fix);
    }

  private:
    [[noreturn]] void Fail(const char* operation, const char* fix) const;

    const char* what_ = nullptr;
};

}  // namespace host
