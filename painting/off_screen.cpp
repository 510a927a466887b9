/*
 * Switches brush and bucket painting from hover callbacks, while LateUpdate keeps the collider
 * behind those callbacks fitted to the cover.
 */
#include "painting/off_screen.h"

#include "painting/brush.h"
#include "painting/paint_bucket.h"
#include "platform/engine/log.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace vel {

void OffScreen::OnMouseEnter() {
  if (brushScript) brushScript->SetCanPaint(false);
  if (bucketScript) bucketScript->SetCanPaint(false);
}

void OffScreen::OnMouseExit() {
  Log::Debug("left off-picture area '" + gameObject()->name() + "'");
  if (!allowPaintOnExit) return;
  if (brushScript) brushScript->SetCanPaint(true);
  if (bucketScript) bucketScript->SetCanPaint(true);
}

void OffScreen::LateUpdate() {
  if (!cover) return;
  Camera* camera = Camera::main(engine());
  auto* collider = GetComponent<BoxCollider>();
  if (!camera || !collider) return;
  if (!cover->gameObject()->activeInHierarchy()) {
    // A hidden cover blocks nothing; the size returns on the first LateUpdate after it is active
    // again.
    collider->SetSize({0, 0});
    return;
  }
  RectF r = cover->ScreenRect();
  Vec3 a = camera->ScreenToWorldPoint(Vec3(r.x, r.y, 0));
  Vec3 b = camera->ScreenToWorldPoint(Vec3(r.xMax(), r.yMax(), 0));
  // The midpoint of the two corners: x from -3 to 1 gives centre -1 and, below, width 4.
  gameObject()->SetPosition(Vec3((a.x + b.x) / 2, (a.y + b.y) / 2, depth));
  // Any other scale would multiply the collider size set below.
  gameObject()->SetLocalScale({1, 1, 1});
  collider->SetOffset({0, 0});
  collider->SetSize({b.x - a.x, b.y - a.y});
}

}  // namespace vel
