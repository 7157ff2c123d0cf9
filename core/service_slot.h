// The program's services: every factory table, answering object and
// provider through which a lower folder calls up into a higher one is one
// slot, a global pointer to the service that answers. Until the application
// installs its own (InstallAppServices, app/app_services.h: the one place
// that fills them all), a slot answers with a default object: an interface's
// harmless defaults, or a table whose every entry is empty. Tests install
// fakes for a scope. User-interface thread only.
//
//   GetService<DrawServices>().MakeTransform(...);
//   InstallService<ShellServices>(&appShell);
//   ScopedService<MapStatusSink> scope(&fakeSink);
#pragma once

#include <type_traits>

template <class T>
class ServiceSlot {
 public:
  // The installed service, or the default one.
  static T& Get() { return *current_; }
  // Installs service (none: the default again); returns the service installed
  // before, none when that was the default.
  static T* Install(T* service) {
    T* previous = current_ == &default_ ? nullptr : current_;
    current_ = service != nullptr ? service : &default_;
    return previous;
  }

 private:
  static inline T default_{};
  static inline T* current_ = &default_;
};

template <class T>
T& GetService() {
  return ServiceSlot<T>::Get();
}

// The slot is named, never deduced: an object of a derived class installs
// into its base's slot.
template <class T>
T* InstallService(std::type_identity_t<T>* service) {
  return ServiceSlot<T>::Install(service);
}

// Installs a service for the life of the scope, then puts back the one
// installed before.
template <class T>
class ScopedService {
 public:
  explicit ScopedService(std::type_identity_t<T>* service) : previous_(InstallService<T>(service)) {}
  ~ScopedService() { InstallService<T>(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  T* previous_;
};
