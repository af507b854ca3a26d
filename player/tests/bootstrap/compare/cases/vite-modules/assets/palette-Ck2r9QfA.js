const o={good:"#30c050",bad:"#d03030",inline:"#4070e0"};export{o as colours};
