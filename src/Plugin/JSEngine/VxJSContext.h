#pragma once
// One plugin's JavaScriptCore context in a context group (virtual machine) of
// its own, so that plugins share no objects and no heap.
#include <JavaScriptCore/JavaScript.h>

#include <QString>
#include <memory>

class VxJSContext {
  public:
    // Nothing when JavaScriptCore cannot make the group or the context.
    static std::unique_ptr<VxJSContext> create();
    ~VxJSContext();

    // Gives the memory the engines' allocator holds free back to the system now, rather than
    // within its scavenger's next rounds. Takes milliseconds: for large heaps only.
    static void returnFreedMemory();

    VxJSContext(const VxJSContext&) = delete;
    VxJSContext& operator=(const VxJSContext&) = delete;

    JSGlobalContextRef ref() const { return context_; }
    JSContextGroupRef group() const { return group_; }
    QString description() const;

  private:
    VxJSContext(JSContextGroupRef group, JSGlobalContextRef context) : group_(group), context_(context) {}

    JSContextGroupRef group_;
    JSGlobalContextRef context_;
};
