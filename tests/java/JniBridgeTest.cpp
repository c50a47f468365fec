/*
 * Drives the ad requests and the bridge under them against a real Java VM, with the fixture's
 * `sdk` recording which SDK methods ran. A request goes from AdRequester through the bridge to
 * getInstance and then to the named ad method, and the tests compare the recorded calls, the
 * handles released and the exceptions that come back. Other tests skip AdRequester and call the
 * bridge directly with class names and JNI signatures. Recorded calls pile up until takeCalls
 * hands them over, so a test takes them at the point from which it wants to count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "tests/java/AdRequester.hpp"
#include "tests/java/JavaBridgeFixture.hpp"

namespace dw {
namespace {

using JniBridgeTest = JavaBridgeFixture;

// Labels the release observer receives: a class by its path, a field's object as path.field, a
// method's result as path.method(). They are compared whole, so a change to the bridge's label
// format breaks the release test.
const std::string playerLabel = "app/dapplewick/GameActivity";
const std::string activityLabel = "app/dapplewick/GameActivity.currentActivity";
const std::string managerClassLabel = "com/korvalo/ad/ADManager";
const std::string managerLabel = "com/korvalo/ad/ADManager.getInstance()";

// Searches for a part of a line, so a message still matches when the log puts more text around it.
bool logHas(const std::string& text) {
    for (const std::string& line : Log::lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The expected text names the arguments too, so a request that passes the wrong object or drops
// the node name fails here.
TEST_F(JniBridgeTest, EachRequestCallsItsMethodWithTheActivity) {
    struct Case {
        std::string method;
        bool withName;
        std::string recorded;
    };
    const std::vector<Case> cases = {
        {"setListener", true, "setListener(currentActivity, AdsNode)"},
        {"init", false, "init(currentActivity)"},
        {"video", false, "video(currentActivity)"},
        {"Insvideo", false, "Insvideo(currentActivity)"},
        {"BannerAds", false, "BannerAds(currentActivity)"},
        {"onPause", false, "onPause(currentActivity)"},
        {"onResume", false, "onResume(currentActivity)"},
    };
    // One requester serves all cases, yet each case expects its own getInstance(): the manager is
    // fetched anew for each request.
    AdRequester ads(*bridge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        if (c.withName) {
            ads.request(c.method, "AdsNode");
        } else {
            ads.request(c.method);
        }
        // takeCalls also empties the record, otherwise the second case would still see the calls
        // of the first. Comparing the whole vector rules out extra calls and a changed order.
        EXPECT_EQ(sdk->takeCalls(), (std::vector<std::string>{"getInstance()", c.recorded}));
    }
}

// Whatever step fails, every handle made so far is given back, newest first: the manager,
// the activity, the player class (the manager's class goes right after getInstance).
TEST_F(JniBridgeTest, HandlesAreReleasedInOrderAlsoWhenJavaThrows) {
    struct Case {
        std::string what;
        // Name of the Java method told to throw; empty when none shall.
        std::string failOn;
        std::string method;
        std::string managerClass;
        std::string javaClass;  // empty: no exception
        std::string messagePart;
        std::vector<std::string> releases;
    };
    // The full order when a manager was obtained. A request that stops earlier lacks the labels of
    // the handles it never made: no managerLabel when getInstance throws, and no managerClassLabel
    // either when the class is not found.
    const std::vector<std::string> all = {managerClassLabel, managerLabel, activityLabel, playerLabel};
    const std::vector<Case> cases = {
        {"success", "", "init", AdRequester::sdkClass, "", "", all},
        {"the ad method throws", "init", "init", AdRequester::sdkClass, "java.lang.IllegalStateException", "no fill",
         all},
        {"getInstance throws",
         "getInstance",
         "init",
         AdRequester::sdkClass,
         "java.lang.IllegalStateException",
         "no fill",
         {managerClassLabel, activityLabel, playerLabel}},
        {"no such method", "", "noSuchAd", AdRequester::sdkClass, "java.lang.NoSuchMethodError", "noSuchAd", all},
        {"no such class",
         "",
         "init",
         "com/korvalo/ad/Missing",
         "java.lang.NoClassDefFoundError",
         "com/korvalo/ad/Missing",
         {activityLabel, playerLabel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> releases;
        // The observer holds a reference to this iteration's vector, so it has to be taken off
        // again before the iteration ends.
        bridge->setReleaseObserver([&](const std::string& label) { releases.push_back(label); });
        sdk->failOn(c.failOn, "no fill");
        AdRequester ads(*bridge, c.managerClass);
        if (c.javaClass.empty()) {
            EXPECT_NO_THROW(ads.request(c.method));
        } else {
            try {
                ads.request(c.method);
                // ADD_FAILURE records the failure and carries on, so the release check and the
                // resetting of the observer below still run.
                ADD_FAILURE() << "no exception";
            } catch (const JavaException& e) {
                EXPECT_EQ(e.javaClass(), c.javaClass);
                EXPECT_NE(e.javaMessage().find(c.messagePart), std::string::npos) << e.javaMessage();
                EXPECT_TRUE(logHas(e.what())) << "the failure was not logged";
            }
        }
        // `ads` is still alive here, so the handles must be given back by the end of the request
        // and not when the requester is destroyed.
        EXPECT_EQ(releases, c.releases);
        bridge->setReleaseObserver(nullptr);

        // The exception was cleared on the Java side: the next request goes through.
        sdk->failOn("", "");
        // Throws away what the failed request recorded, leaving only the calls of the follow-up
        // request to compare.
        sdk->takeCalls();
        AdRequester(*bridge).request("onResume");
        EXPECT_EQ(sdk->takeCalls(), (std::vector<std::string>{"getInstance()", "onResume(currentActivity)"}));
    }
}

// Calls that do not fit their signature would crash the checked VM; the bridge refuses
// them before they reach Java.
TEST_F(JniBridgeTest, CallsThatDoNotFitTheirSignatureAreRefused) {
    JavaClassRef player = bridge->findClass("app/dapplewick/GameActivity");
    JavaObjectRef activity = bridge->getStaticObjectField(player, "currentActivity", "Landroid/app/Activity;");
    JavaObjectRef manager = bridge->callStaticObjectMethod(bridge->findClass(AdRequester::sdkClass), "getInstance",
                                                           "()Lcom/korvalo/ad/ADManager;", {});
    // Forgets the getInstance call made above, so that the check at the end sees only what the
    // refused calls let through.
    sdk->takeCalls();
    // A second handle to the same activity, released at once; `activity` itself stays valid for
    // the cases that pass it as an argument.
    JavaObjectRef released = bridge->getStaticObjectField(player, "currentActivity", "Landroid/app/Activity;");
    released.release();

    struct Case {
        std::string what;
        // The call is wrapped so that it runs inside EXPECT_THROW, under the trace of its case,
        // and not while the table is built.
        std::function<void()> call;
    };
    // Each case breaks one rule and keeps the rest in order, so that a refusal can be traced to
    // that rule. The malformed signature, for example, lacks only the semicolon that ends a class
    // name.
    const std::vector<Case> cases = {
        {"too few arguments",
         [&] {
             bridge->callVoidMethod(manager, "setListener", "(Landroid/app/Activity;Ljava/lang/String;)V", {activity});
         }},
        {"too many arguments",
         [&] {
             bridge->callVoidMethod(manager, "init", "(Landroid/app/Activity;)V", {activity, "x"});
         }},
        {"a string for an activity",
         [&] { bridge->callVoidMethod(manager, "init", "(Landroid/app/Activity;)V", {"x"}); }},
        {"a primitive parameter", [&] { bridge->callVoidMethod(manager, "init", "(I)V", {"1"}); }},
        {"malformed signature",
         [&] { bridge->callVoidMethod(manager, "init", "(Landroid/app/Activity)V", {activity}); }},
        {"released target", [&] { bridge->callVoidMethod(released, "toString", "()Ljava/lang/String;", {}); }},
        {"field of primitive type", [&] { bridge->getStaticObjectField(player, "currentActivity", "I"); }},
        {"static call not returning an object",
         [&] {
             // Three strings fit the three parameters; the misfit is the V return type, which
             // gives no object to hand back.
             bridge->callStaticObjectMethod(player, "nativeSendMessage",
                                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                            {"a", "b", "c"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(), std::invalid_argument);
    }
    EXPECT_TRUE(sdk->takeCalls().empty());
}

// Results are dropped, and an object result is given back too: without that, a loop in a
// thread with no Java frame would pile up local references, which the checked VM reports.
TEST_F(JniBridgeTest, ResultsOfCallsAreDroppedWithoutLeaking) {
    // The name has dots here and slashes in the test above; the bridge must find the class either
    // way.
    JavaClassRef player = bridge->findClass("app.dapplewick.GameActivity");
    JavaObjectRef activity = bridge->getStaticObjectField(player, "currentActivity", "Landroid/app/Activity;");
    for (int i = 0; i < 100; ++i) {
        // callVoidMethod accepts signatures that return something. This one returns an object, so
        // a hundred rounds would leave a hundred local references if the result were kept.
        bridge->callVoidMethod(activity, "toString", "()Ljava/lang/String;", {});
        bridge->callVoidMethod(activity, "hashCode", "()I", {});
        // A string is accepted where the signature asks for java.lang.Object, unlike the string
        // for an Activity refused above.
        bridge->callVoidMethod(activity, "equals", "(Ljava/lang/Object;)Z", {"text"});
    }
}

}  // namespace
}  // namespace dw
