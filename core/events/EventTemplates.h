#pragma once

#include "core/events/IEvent.h"

namespace orvik {

// Payload templates of the event catalogue. The Id is the bus key that getType returns.
// The pointers belong to the poster and live at least until the post returns; an event
// never frees what they point to.

template <int Id>
class NoParamEvent : public IEvent {
public:
  static constexpr int kId = Id;
  int getType() const override { return Id; }
};

template <class T, int Id>
class SingleParamEvent : public IEvent {
public:
  static constexpr int kId = Id;
  explicit SingleParamEvent(T* param = nullptr) : param_(param) {}
  int getType() const override { return Id; }
  T* param() const { return param_; }

private:
  T* param_;
};

template <class T1, class T2, int Id>
class PairParamsEvent : public IEvent {
public:
  static constexpr int kId = Id;
  PairParamsEvent(T1* first = nullptr, T2* second = nullptr) : first_(first), second_(second) {}
  int getType() const override { return Id; }
  T1* first() const { return first_; }
  T2* second() const { return second_; }

private:
  T1* first_;
  T2* second_;
};

template <class T1, class T2, class T3, int Id>
class TriParamsEvent : public IEvent {
public:
  static constexpr int kId = Id;
  TriParamsEvent(T1* first = nullptr, T2* second = nullptr, T3* third = nullptr)
      : first_(first), second_(second), third_(third) {}
  int getType() const override { return Id; }
  T1* first() const { return first_; }
  T2* second() const { return second_; }
  T3* third() const { return third_; }

private:
  T1* first_;
  T2* second_;
  T3* third_;
};

}  // namespace orvik
