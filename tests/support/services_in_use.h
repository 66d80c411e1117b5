#pragma once

// Hands a database a test's own services (a ScriptedMessages, an opener, a
// clock ...) in place of those it has, for the object's lifetime; the
// database gets its own back when the object goes, so it never keeps a
// service that a test scope has already destroyed.

#include "model/database.h"
#include "model/services.h"

namespace kestrin {

class ServicesInUse
{
  public:
    template <class... Service>
    explicit ServicesInUse(Database& database, Service&... services)
        : database_(database), previous_(database.Services())
    {
        kestrin::Services used(previous_);
        (used.Use(services), ...);
        database_.UseServices(used);
    }
    ~ServicesInUse() { database_.UseServices(previous_); }
    ServicesInUse(const ServicesInUse&) = delete;
    ServicesInUse& operator=(const ServicesInUse&) = delete;

  private:
    Database& database_;
    kestrin::Services previous_;
};

} // namespace kestrin
