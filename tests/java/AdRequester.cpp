#include "tests/java/AdRequester.hpp"

#include "engine/Log.hpp"

namespace dw {

void AdRequester::send(const std::string& method, const std::string* name) {
    JavaClassRef player = java_.findClass("app/dapplewick/GameActivity");
    JavaObjectRef activity = java_.getStaticObjectField(player, "currentActivity", "Landroid/app/Activity;");
    // The manager's class handle is a temporary, given back as soon as getInstance returns.
    JavaObjectRef manager =
        java_.callStaticObjectMethod(java_.findClass(managerClass_), "getInstance", "()Lcom/korvalo/ad/ADManager;", {});
    Log::line("ads: " + method);
    if (name != nullptr) {
        java_.callVoidMethod(manager, method, "(Landroid/app/Activity;Ljava/lang/String;)V", {activity, *name});
    } else {
        java_.callVoidMethod(manager, method, "(Landroid/app/Activity;)V", {activity});
    }
    // On a throw above, the destructors give the handles back in this same order.
    manager.release();
    activity.release();
    player.release();
}

}  // namespace dw
