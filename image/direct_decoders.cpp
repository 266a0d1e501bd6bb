#include "image/direct_decoders.h"

std::optional<DibResult> DirectResult(DirectOutcome outcome, DibResult picture) {
  switch (outcome) {
    case DirectOutcome::kTooLarge:
      return DibResult::Fail(ReadFault::kTooLarge);
    case DirectOutcome::kNoMemory:
      return DibResult::Fail(ReadFault::kNoMemory);
    case DirectOutcome::kDamaged:
      return DibResult::Fail(ReadFault::kUndecodable);
    case DirectOutcome::kLeftAlone:
    case DirectOutcome::kRetry:
      return std::nullopt;
    case DirectOutcome::kDone:
      break;
  }
  return picture;
}
