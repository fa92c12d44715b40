// The page as an installed app: the service worker that keeps the build for starts without the network
// (web/sw.js), and the part of the screen a notch, rounded corners or the system's bars leave free.
"use strict";
(function () {
  // env() has no JavaScript reading: an invisible element padded by the insets shows them.
  const probe = document.createElement("div");
  probe.setAttribute("aria-hidden", "true");
  probe.style.cssText =
    "position: fixed; left: 0; top: 0; width: 0; height: 0; visibility: hidden; pointer-events: none;" +
    "padding: env(safe-area-inset-top, 0px) env(safe-area-inset-right, 0px) env(safe-area-inset-bottom, 0px)" +
    " env(safe-area-inset-left, 0px);";

  document.documentElement.appendChild(probe);

  // The insets in CSS pixels.
  window.quarroSafeArea = function () {
    if (!probe.isConnected) document.documentElement.appendChild(probe);
    const style = getComputedStyle(probe);
    const px = (value) => parseFloat(value) || 0;
    return {
      top: px(style.paddingTop),
      right: px(style.paddingRight),
      bottom: px(style.paddingBottom),
      left: px(style.paddingLeft),
    };
  };

  // A turn of the phone moves the notch: the page hears of it as "safeareachange". The probe's
  // padding is its size, which a ResizeObserver watches.
  if (window.ResizeObserver) {
    let last = null;
    new ResizeObserver(() => {
      const now = JSON.stringify(window.quarroSafeArea());
      if (last !== null && now !== last) window.dispatchEvent(new Event("safeareachange"));
      last = now;
    }).observe(probe, { box: "border-box" });
  }

  // Service workers need a secure origin (https, or this machine); elsewhere the page runs online only.
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  window.addEventListener("load", () => {
    navigator.serviceWorker
      .register("sw.js")
      .then(() => {
        // The worker then lets go of builds no open page uses.
        if (navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage("started");
      })
      .catch((error) => console.warn("quarro: no offline start: " + error));
  });
})();
