(function(){const e=document.createElement("link").relList;if(e&&e.supports&&e.supports("modulepreload"))return;for(const t of document.querySelectorAll('link[rel="modulepreload"]'))n(t);function n(t){if(t.ep)return;t.ep=!0;fetch(t.href,{credentials:t.crossOrigin==="use-credentials"?"include":t.crossOrigin==="anonymous"?"omit":"same-origin"})}})();
import{colours as o}from"palette";import{band as r}from"shapes/band.js";import{frameCounter as i}from"./counter-Bq0x1ZrT.js";
window.order.push("main");
const c=document.getElementById("c"),x=c.getContext("2d");
x.fillStyle="#101018";x.fillRect(0,0,c.width,c.height);
// Each band says one thing: green where it holds, red where it does not.
const s=(k,v)=>r(x,k,v?o.good:o.bad);
s(0,window.order.join()==="classic,main"&&!document.currentScript);
s(1,import.meta.url===location.origin+"/assets/index-D4tKq8Lm.js");
s(2,!window.legacyRan&&"noModule"in document.createElement("script"));
const{lazy:l}=await import("./lazy-Xw3pL0sN.js");
s(3,l()==="lazy"&&window.order.join()==="classic,main,inline");
s(4,window.inlineColour===o.inline&&window.inlineURL===location.href);
const a=await new Promise(f=>setTimeout(()=>f("awaited"),10));
s(5,a==="awaited"&&typeof import.meta.resolve==="function"&&import.meta.resolve("./x.js")===location.origin+"/assets/x.js");
i();
